#pragma once

// The automatic path window. The loading module sets it up each time it is entered; its
// layout and address list come with the map windows.
class CAutoSeekWayUI {
public:
    static CAutoSeekWayUI* GetInstance();
    virtual ~CAutoSeekWayUI() = default;

    void Init();

private:
    CAutoSeekWayUI() = default;
};
