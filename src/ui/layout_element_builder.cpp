// How one element of a layout file becomes a GUI element: the factory by type, the setters in
// the order the widgets expect, the handlers bound, and the parent of the children.
#include <tinyxml.h>

#include <type_traits>
#include <utility>

#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_container.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_manager.h"
#include "ui/gui_multiline_edit.h"
#include "ui/gui_overlay.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"

namespace {

using namespace UI;

// The colour given to Create where no font goes with it. BuildText sets the real font and colour
// afterwards.
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Turns an unset texture name into null, the way to ask Create for no image. The pointer refers
// into the record's string, so it must be used while the record is alive and unchanged.
const char* TextureOrNone(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }

void SetTexturePos(IGUIElement* element, const TemplatePoint& point) {
    element->SetTexturePos(point.x, point.y);
}

// Binds the record's handler under the script event id when the record has one.
void Bind(IGUIElement* element, const WidgetTemplate& record, TemplateHandler handler, int32_t scriptEvent) {
    // An empty handler ends here, before any side effect: no registration, no hot key and no
    // binding.
    const std::string& text = record.Handler(handler);
    if (text.empty()) return;
    // OnUpdate needs the manager as well as the element, so an element is registered here only
    // when it has such a handler.
    if (handler == HandlerOnUpdate) GUIManager::Instance()->RegisterElement(element);
    // The key is copied along with its handler, so a HotKey attribute without OnHotKey text has no
    // effect.
    if (handler == HandlerOnHotKey) element->hotKey = record.hotKey;
    element->BindScriptEvent(scriptEvent, text.c_str());
}

// The shared hover handlers and, where the type has it, the sound handler.
void BindHover(IGUIElement* element, const WidgetTemplate& record, bool sound) {
    Bind(element, record, HandlerOnHovered, ScriptOnHovered);
    Bind(element, record, HandlerOnLeft, ScriptOnLeft);
    // Text elements and list rows pass false and leave their OnSound text unbound; windows bind
    // theirs without this helper.
    if (sound) Bind(element, record, HandlerOnSound, ScriptOnSound);
}

// The overlay text some widgets carry over their image.
void AddTopText(IGUIElement* element, const WidgetTemplate& record) {
    // The texture name decides whether there is an overlay; BtnTopRect and BtnTopPos alone create
    // nothing.
    if (record.topTexture.empty()) return;
    // The overlay is a child of the widget. Every overlay gets the id -1, so it cannot be told
    // apart by id.
    GUIText* top = GUIManager::Instance()->AddText(record.topRect, element, -1);
    top->Create(record.topTexture.c_str(), nullptr, kWhite);
    SetTexturePos(top, record.topPos);
}

void ApplyText(IGUIElement* element, const WidgetTemplate& record) {
    element->textFormat = record.textFormat;
    element->textWeight = record.textWeight;
    element->SetTextOffset(record.textOffset);
}

// Places the thumb from BtnRect and BtnPos, the attributes that place the close button when the
// element is a window. A missing bar or thumb is accepted, so callers need not check.
void SetThumb(GUIScrollBar* bar, const WidgetTemplate& record) {
    GUIButton* thumb = bar ? bar->GetThumb() : nullptr;
    if (!thumb) return;
    // The base and the current rectangle are separate settings and both take the layout value, so
    // the thumb starts with the two in agreement.
    thumb->SetBaseRect(record.buttonRect);
    thumb->SetRect(record.buttonRect);
    SetTexturePos(thumb, record.buttonPos);
}

// The element is created as a bare image, and text is added only if the record yields a font.
// Without one, the Text, FontColor, TextFormat, TextWeight and TextOffset attributes are all left
// unapplied.
IGUIElement* BuildText(const WidgetTemplate& r, IGUIElement* parent, GUIFont* font) {
    GUIText* text = GUIManager::Instance()->AddText(r.rect, parent, r.id);
    text->Create(TextureOrNone(r.texture), nullptr, kWhite);
    SetTexturePos(text, r.texturePos);
    text->SetVisible(r.visible);
    text->SetEnable(r.enabled);
    text->SetImageColor(r.imageColor);
    text->isAuto = r.isAuto;
    // CanHovered writes two record fields at once; text reads this one and windows read
    // windowMouseResponse, so each can differ when the attribute is absent.
    text->SetResponseMouse(r.textMouseResponse);
    if (font) {
        text->SetFont(font);
        text->SetFontColor(r.fontColor);
        text->ReplaceText(r.text.c_str());
        ApplyText(text, r);
    }
    text->OnScale(r.scaleX, r.scaleY);
    // Rotation acts on the image overlay, so it is skipped when the element has none. The centre
    // is set before the angle that turns about it.
    if (text->imageOverlay) {
        text->imageOverlay->SetRotationCentre(r.rotationCentreX, r.rotationCentreY);
        text->imageOverlay->SetRotation(r.rotation);
    }
    Bind(text, r, HandlerOnUpdate, ScriptOnUpdate);
    BindHover(text, r, false);
    Bind(text, r, HandlerOnTextHovered, ScriptOnTextHovered);
    Bind(text, r, HandlerOnTextLeft, ScriptOnTextLeft);
    Bind(text, r, HandlerOnTextSelect, ScriptOnTextSelect);
    return text;
}

IGUIElement* BuildButton(const WidgetTemplate& r, IGUIElement* parent, GUIFont* font) {
    GUIButton* button = GUIManager::Instance()->AddButton(r.rect, parent, r.id);
    button->Create(TextureOrNone(r.texture), font, r.fontColor);
    // The overlay is already a child when OnScale runs below, while check boxes and tab buttons
    // add theirs after scaling. Check how scaling treats children before moving either call.
    AddTopText(button, r);
    SetTexturePos(button, r.texturePos);
    button->SetImageColor(r.imageColor);
    button->SetText(r.text.c_str());
    button->SetTextOffset(r.textOffset);
    button->textFormat = r.textFormat;
    button->textWeight = r.textWeight;
    button->isAuto = r.isAuto;
    button->SetVisible(r.visible);
    button->SetEnable(r.enabled);
    button->OnScale(r.scaleX, r.scaleY);
    // Buttons are the one type here that receives UserID; on other elements the value is read into
    // the record and goes no further.
    button->userValue = r.userValue;
    Bind(button, r, HandlerOnClick, ScriptOnClick);
    Bind(button, r, HandlerOnRClick, ScriptOnRClick);
    Bind(button, r, HandlerOnUpdate, ScriptOnUpdate);
    BindHover(button, r, true);
    Bind(button, r, HandlerOnHotKey, ScriptOnHotKey);
    return button;
}

IGUIElement* BuildCheckBox(const WidgetTemplate& r, IGUIElement* parent, GUIFont* font) {
    GUICheckBox* box = GUIManager::Instance()->AddCheckBox(r.rect, parent, r.id);
    box->Create(TextureOrNone(r.texture), font, r.fontColor);
    box->SetText(r.text.c_str());
    SetTexturePos(box, r.texturePos);
    box->SetImageColor(r.imageColor);
    box->SetText(r.text.c_str());
    box->SetTextOffset(r.textOffset);
    box->textFormat = r.textFormat;
    box->textWeight = r.textWeight;
    box->OnScale(r.scaleX, r.scaleY);
    AddTopText(box, r);
    box->SetVisible(r.visible);
    box->SetEnable(r.enabled);
    Bind(box, r, HandlerOnUpdate, ScriptOnUpdate);
    Bind(box, r, HandlerOnChecked, ScriptOnChecked);
    BindHover(box, r, true);
    return box;
}

// Both edit boxes take the same setters; the single-line one adds alignment and clipboard.
template <class Edit>
void ConfigureEdit(Edit* edit, const WidgetTemplate& r, HWND mainWindow) {
    // The length limit, password and digit settings come before SetText, so they are already in
    // place when the initial text arrives.
    edit->SetMaxText(r.maxText);
    edit->SetClickFocus(r.mouseFocus);
    edit->SetPassword(r.password);
    edit->SetNumber(r.digitsOnly);
    SetTexturePos(edit, r.texturePos);
    // The test is made at compile time, so the multi-line class needs no SetRightAlign or
    // SetClipboardWindow of its own; the branch is discarded for it.
    if constexpr (std::is_same_v<Edit, GUIEdit>) edit->SetRightAlign(r.rightAligned);
    edit->SetText(r.text.c_str());
    edit->textFormat = r.textFormat;
    edit->textWeight = r.textWeight;
    Bind(edit, r, HandlerOnEnter, ScriptOnEnter);
    edit->SetTextOffset(r.textOffset);
    edit->SetImageColor(r.imageColor);
    edit->SetVisible(r.visible);
    edit->SetEnable(r.enabled);
    edit->OnScale(r.scaleX, r.scaleY);
    if constexpr (std::is_same_v<Edit, GUIEdit>) {
        // The window handle is passed only when the Ctrl attribute is on, so an edit box without
        // it is given no clipboard window.
        if (r.clipboard) edit->SetClipboardWindow(mainWindow);
    }
    BindHover(edit, r, true);
}

IGUIElement* BuildEdit(const WidgetTemplate& r, IGUIElement* parent, GUIFont* font, HWND mainWindow) {
    GUIEdit* edit = GUIManager::Instance()->AddEditBox(r.rect, parent, r.id);
    edit->Create(TextureOrNone(r.texture), font, r.fontColor);
    ConfigureEdit(edit, r, mainWindow);
    return edit;
}

IGUIElement* BuildMultilineEdit(const WidgetTemplate& r, IGUIElement* parent, GUIFont* font) {
    GUIMultilineEdit* edit = GUIManager::Instance()->AddMultilineEditBox(r.rect, parent, r.id);
    edit->Create(TextureOrNone(r.texture), font, r.fontColor);
    // Null is enough here because the clipboard branch, the only user of the handle, is not
    // compiled for this type.
    ConfigureEdit(edit, r, nullptr);
    return edit;
}

// Rows exist only inside a list box: elsewhere nothing is made.
IGUIElement* BuildListItem(const WidgetTemplate& r, IGUIElement* parent) {
    // The cast also gives null for a null parent, so a row at the top level of a layout is refused
    // in the same way as one inside another widget.
    auto* list = dynamic_cast<GUIListBox*>(parent);
    if (!list) return nullptr;
    // The list box makes the row itself, without taking a rectangle or id. The id is therefore set
    // below, and the record's Rectangle is not used.
    GUIListItem* row = list->AddItem();
    if (!row) return nullptr;
    row->Create(TextureOrNone(r.texture), TextureOrNone(r.maskTexture));
    row->SetHighlightPos(r.maskPos.x, r.maskPos.y);
    row->SetID(r.id);
    SetTexturePos(row, r.texturePos);
    BindHover(row, r, false);
    return row;
}

IGUIElement* BuildListBox(const WidgetTemplate& r, IGUIElement* parent) {
    GUIListBox* list = GUIManager::Instance()->AddListBox(r.rect, parent, r.id);
    list->Create(TextureOrNone(r.texture), TextureOrNone(r.scrollTexture), r.rowHeight);
    SetTexturePos(list, r.texturePos);
    list->SetVisible(r.visible);
    list->SetEnable(r.enabled);
    list->SetImageColor(r.imageColor);
    list->SetRowSpacing(r.itemOffset);
    // ScrollRect and ScrollPos place the bar inside the list box, while BtnRect and BtnPos place
    // its thumb. The bar's texture was already given to the list box's Create.
    if (GUIScrollBar* bar = list->GetScrollBar()) {
        bar->SetRect(r.scrollRect);
        bar->SetBaseRect(r.scrollRect);
        SetTexturePos(bar, r.scrollPos);
        SetThumb(bar, r);
    }
    Bind(list, r, HandlerOnSelected, ScriptOnSelected);
    return list;
}

IGUIElement* BuildScrollBar(const WidgetTemplate& r, IGUIElement* parent) {
    GUIScrollBar* bar = GUIManager::Instance()->AddScrollBar(r.rect, parent, r.id);
    bar->Create(r.texture.c_str(), r.horizontal);
    SetTexturePos(bar, r.texturePos);
    bar->SetVisible(r.visible);
    bar->SetEnable(r.enabled);
    bar->SetImageColor(r.imageColor);
    // Comes after Create, so that a thumb made there can be found and placed.
    SetThumb(bar, r);
    Bind(bar, r, HandlerOnChange, ScriptOnChange);
    return bar;
}

// Tabs exist only inside a tab bar: elsewhere nothing is made. The page is what the XML
// children go into; the button takes the looks.
IGUIElement* BuildTab(const WidgetTemplate& r, IGUIElement* parent, GUIFont* font, bool release,
                      const std::string& name) {
    auto* bar = dynamic_cast<GUITabBar*>(parent);
    if (!bar) return nullptr;
    GUITab* page = bar->AddTab(TextureOrNone(r.texture), r.id);
    if (!page) return nullptr;
    // Set here and not in CreateFromRecord, which leaves tabs out. It comes before the button
    // lookup so that a page returned without a button still has its flag and name.
    page->loadRelease = release;
    page->SetName(name);
    GUIButton* button = bar->GetTabButton(page->GetIndex());
    if (!button) return page;
    if (font) {
        button->SetFont(font);
        button->SetFontColor(r.fontColor);
    }
    button->SetText(r.text.c_str());
    // The text area covers the whole button, measured from the button's own corner. The vertical
    // pair comes first: a tab 80 wide and 24 high gives 0, 24, 0, 80.
    button->SetTextRect(GUIRect{0.0f, r.rect.Height(), 0.0f, r.rect.Width()});
    ApplyText(button, r);
    // The record's rectangle places the clickable button in the bar; the page is not given it.
    button->SetBaseRect(r.rect);
    button->SetRect(r.rect);
    SetTexturePos(button, r.texturePos);
    button->OnScale(r.scaleX, r.scaleY);
    AddTopText(button, r);
    BindHover(button, r, true);
    return page;
}

IGUIElement* BuildTabBar(const WidgetTemplate& r, IGUIElement* parent) {
    GUITabBar* bar = GUIManager::Instance()->AddTabBar(r.rect, parent, r.id);
    bar->Create(TextureOrNone(r.texture));
    SetTexturePos(bar, r.texturePos);
    bar->SetImageColor(r.imageColor);
    bar->SetVisible(r.visible);
    bar->SetEnable(r.enabled);
    Bind(bar, r, HandlerOnTabChange, ScriptOnTabChange);
    return bar;
}

IGUIElement* BuildContainer(const WidgetTemplate& r, IGUIElement* parent) {
    GUIContainer* box = GUIManager::Instance()->AddContainer(r.rect, parent, r.id);
    box->Create(TextureOrNone(r.texture));
    SetTexturePos(box, r.texturePos);
    box->SetImageColor(r.imageColor);
    if (GUIScrollBar* bar = box->GetScrollBar()) {
        // Unlike the list box's bar, this one gets its texture from a Create call made here,
        // always as a vertical bar. The thumb is fetched only after that call.
        bar->Create(TextureOrNone(r.scrollTexture), false);
        bar->SetBaseRect(r.scrollRect);
        bar->SetRect(r.scrollRect);
        SetTexturePos(bar, r.scrollPos);
        if (GUIButton* thumb = bar->GetThumb()) {
            SetTexturePos(thumb, r.buttonPos);
            thumb->SetBaseRect(r.buttonRect);
            thumb->SetRect(r.buttonRect);
        }
    }
    return box;
}

IGUIElement* BuildWindow(const WidgetTemplate& r, IGUIElement* parent, GUIFont* font) {
    GUIWindow* window = GUIManager::Instance()->AddWindow(r.rect, r.modal, r.layer, parent, r.id);
    if (r.framed) {
        window->CreateFrame(r.texture.c_str(), r.frameCorner, r.frameEdge, font, r.fontColor);
        // The window and the template number the pieces differently, so a straight index copy
        // would mix them up. The top left piece is 0 in the window, but its position is read into
        // slot 5 of the record. A new piece needs a row here.
        static constexpr std::pair<int32_t, TemplateFramePiece> pieces[] = {
            {IGUIWindow::FrameTopLeft, PieceTopLeft},
            {IGUIWindow::FrameTopRight, PieceTopRight},
            {IGUIWindow::FrameBottomLeft, PieceBottomLeft},
            {IGUIWindow::FrameBottomRight, PieceBottomRight},
            {IGUIWindow::FrameTop, PieceTop},
            {IGUIWindow::FrameBottom, PieceBottom},
            {IGUIWindow::FrameLeft, PieceLeft},
            {IGUIWindow::FrameRight, PieceRight},
            {IGUIWindow::FrameBody, PieceBody},
        };
        for (const auto& [piece, position] : pieces)
            if (GUIText* image = window->GetFramePiece(piece))
                SetTexturePos(image, r.framePieces[static_cast<size_t>(position)]);
    } else {
        window->Create(TextureOrNone(r.texture), font, r.fontColor);
    }
    SetTexturePos(window, r.texturePos);
    window->SetVisible(r.visible);
    window->SetEnable(r.enabled);
    window->SetImageColor(r.imageColor);
    window->SetResponseMouse(r.windowMouseResponse);
    // The close button is placed by BtnRect and BtnPos and takes CloseID as its id, so scripts can
    // tell it from the window, which keeps the ID attribute.
    if (GUIButton* close = window->GetCloseButton()) {
        close->SetBaseRect(r.buttonRect);
        close->SetRect(r.buttonRect);
        SetTexturePos(close, r.buttonPos);
        close->SetID(r.closeId);
    }
    window->SetUseEsc(r.useEsc);
    window->group = r.group;
    window->SetText(r.text.c_str());
    window->textFormat = r.textFormat;
    window->SetTextOffset(r.textOffset);
    window->releaseKind = r.releaseKind;
    window->moveRect = r.moveRect;
    // Passed directly and not through Bind, so the setter is called even when the record has no
    // OnEvent text.
    window->SetDefaultHandler(r.Handler(HandlerOnEvent).c_str());
    // Scripts are bound after SetVisible, so showing or hiding the new window during the build
    // finds no OnOpen or OnClose script. OnLoad waits for CompleteLoad, by which time the window's
    // children exist.
    Bind(window, r, HandlerOnLoad, ScriptOnLoad);
    Bind(window, r, HandlerOnUpdate, ScriptOnUpdate);
    Bind(window, r, HandlerOnClose, ScriptOnClose);
    Bind(window, r, HandlerOnOpen, ScriptOnOpen);
    Bind(window, r, HandlerOnSound, ScriptOnSound);
    Bind(window, r, HandlerOnHotKey, ScriptOnHotKey);
    return window;
}

}  // namespace

// Builds the element first and its children after it, recursing to the depth of the XML. A Script
// or XML tag acts before its own attributes are read, so templates it brings in can already be
// used there.
void InterfaceMgr::BuildElement(TiXmlElement* element, IGUIElement* parent, bool release) {
    const std::string& tag = element->ValueStr();
    if (tag == "Script" || tag == "XML") RunSpecialElement(element, release);
    WidgetTemplate record = ReadAttributes(element, true);
    // A Parent attribute overrides the nesting in the file, and the search covers all levels. If
    // no element has that name the parent becomes null; the enclosing element is not used as a
    // fallback.
    if (const char* parentName = element->Attribute("Parent"))
        parent = GUIManager::Instance()->GetElementByName(parentName, true);
    // The call may change parent, which the loop below then uses. Children of a window go into
    // that window, while children of a button go into whatever holds the button.
    CreateFromRecord(element, record, parent, release);
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        BuildElement(child, parent, release);
}

void InterfaceMgr::CreateFromRecord(TiXmlElement* element, const WidgetTemplate& record, IGUIElement*& parent,
                                    bool release) {
    int32_t type = record.type;
    // Relies on TypeText being the lowest and TypeWindow the highest buildable type. An element
    // outside the range is not made, but its children are still built under the unchanged parent.
    if (type < TypeText || type > TypeWindow) return;
    GUIManager* gui = GUIManager::Instance();
    const std::string& tag = element->ValueStr();
    if (replace_) {
        // A positive id takes precedence over the tag name. The search is not recursive, so an
        // element nested inside another is not found and cannot be replaced this way.
        IGUIElement* old =
            record.id > 0 ? gui->GetElementById(record.id, false) : gui->GetElementByName(tag, false);
        if (old) {
            // The replaced element goes back to the pool instead of being lost with all its
            // children; nothing may be built under it any more.
            for (IGUIElement* e = parent; e; e = e->parent)
                if (e == old) parent = nullptr;
            // The old element is detached and released before the new one is built, so the two do
            // not exist under the same id or name at once.
            gui->RemoveElement(old);
            old->Release();
        }
    }
    // May be null; the builders for text and tabs test for it, and the others pass it on to
    // Create.
    GUIFont* font = record.GetFont();
    IGUIElement* created = nullptr;
    switch (type) {
        case TypeText:
            created = BuildText(record, parent, font);
            break;
        case TypeButton:
            created = BuildButton(record, parent, font);
            break;
        case TypeCheckBox:
            created = BuildCheckBox(record, parent, font);
            break;
        case TypeMultilineEditBox:
            created = BuildMultilineEdit(record, parent, font);
            break;
        case TypeEditBox:
            // Uses the handle as it stands now, so SetMainWindowHandle has to be called before
            // layouts with clipboard edit boxes are loaded.
            created = BuildEdit(record, parent, font, mainWindow_);
            break;
        case TypeListItem:
            created = BuildListItem(record, parent);
            break;
        case TypeListBox:
            created = BuildListBox(record, parent);
            break;
        case TypeScrollBar:
            created = BuildScrollBar(record, parent);
            break;
        case TypeTab:
            created = BuildTab(record, parent, font, release, tag);
            break;
        case TypeTabBar:
            created = BuildTabBar(record, parent);
            break;
        case TypeContainer:
            created = BuildContainer(record, parent);
            break;
        case TypeWindow:
            created = BuildWindow(record, parent, font);
            break;
        default:
            break;
    }
    // Rows and tabs outside their proper owner end here. Parent stays as it was, so their children
    // attach to the enclosing element.
    if (!created) return;
    if (type != TypeTab) {
        created->loadRelease = release;
        created->SetName(tag);
    }
    // Only these types take children of their own. Assigning through the reference is what makes
    // BuildElement nest the following XML children inside the new element.
    if (type == TypeListItem || type == TypeListBox || type == TypeTab || type == TypeTabBar ||
        type == TypeContainer || type == TypeWindow)
        parent = created;
}
