#pragma once
#include <tinyxml.h>
#include <unistd.h>

#include <string>

// Couples a TinyXML document to the file it came from, so that a reader can load, walk and
// write the file back without carrying the name around. Readers work on the document with
// TinyXML directly; this class adds only loading, the root element and saving. The item and
// quest databases derive from it; settings windows create it on the stack.
class XMLBase {
public:
    // Asks whether the calling user may touch a path, as ::access does; a test hands in its
    // own, because the superuser passes every write check whatever a file's mode says.
    using AccessCheck = int (*)(const char* path, int mode);

    explicit XMLBase(AccessCheck accessCheck = &::access);
    virtual ~XMLBase();
    XMLBase(const XMLBase&) = delete;
    XMLBase& operator=(const XMLBase&) = delete;

    // Loads the document from a data path. The name is kept whatever the result, so that a
    // later Save creates the file. A failure prints "XML Load Failed <name>" to standard
    // output and leaves an empty document.
    bool Load(const char* fileName);

    // The first element of the document (a leading declaration or comment is skipped); null
    // when there is none.
    TiXmlElement* RootElement();

    // Writes the document to the name given to Load, through a temporary file beside it that
    // replaces the old file only once it is complete, so that a crash or a full disk never
    // leaves a half-written file. The new file keeps the old one's mode, and a symbolic link
    // stays a link: the file it points to is the one replaced. A file the user may not write
    // is left alone. A document that would not load back as it is saved (ReadsBackAsSaved) is
    // not written either. False (and a log line) when it could not be written; the old file
    // then stays as it was.
    bool Save();

    // Whether the document, once saved, loads back as the same document. TinyXML reads some
    // damage leniently (an unquoted attribute value ending in the lead byte of a UTF-8
    // character) and writes it back in a form that it then reads differently or not at all, so
    // that whatever was saved beside the damage would be lost with it.
    bool ReadsBackAsSaved() const;

    TiXmlDocument& GetDocument() { return document_; }
    bool IsLoaded() const { return loaded_; }
    const std::string& GetFileName() const { return fileName_; }

protected:
    AccessCheck accessCheck_;
    TiXmlDocument document_;
    bool loaded_ = false;
    std::string fileName_;
};
