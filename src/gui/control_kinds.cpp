/*
 * Reads the shared look of panels, list boxes, check boxes and page controls from the kinds file
 * into four function-local statics, and offers the file walk that other control classes use for
 * their own kind tables. Each Load function first resets its store to a default-constructed kind,
 * then reads through WithKindsFile, which turns a std::exception from opening, parsing or reading
 * into a logged error, so a failed read leaves the reset kind in place. The Get functions return
 * references to those same statics, so a later Load changes what earlier holders of the references
 * see.
 */
#include "gui/control_kinds.h"

#include <cctype>
#include <exception>

#include "engine/logger.h"
#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"

const char* const g_ControlsFileName = "controls.xml";

// Built anew on each call from the one file name, so every reader and every log message names the
// same path.
std::string ControlsFilePath() { return std::string("Settings\\") + g_ControlsFileName; }

namespace {

// Function-local statics are made on first use, so a Get before any Load returns a
// default-constructed kind.
PanelKind& PanelKindStore() {
    static PanelKind kind;
    return kind;
}
ListBoxKind& ListBoxKindStore() {
    static ListBoxKind kind;
    return kind;
}
CheckBoxKind& CheckBoxKindStore() {
    static CheckBoxKind kind;
    return kind;
}
PageControlKind& PageControlKindStore() {
    static PageControlKind kind;
    return kind;
}

// Opens the kinds file and hands it to `read`; a file that cannot be read or
// parsed is logged and the kind keeps its empty value.
void WithKindsFile(const char* what, const std::function<void(const CXMLFile&)>& read) {
    // The file is opened inside the try, so a throw from its constructor is caught as well as one
    // from `read`; only std::exception is caught, anything else propagates.
    try {
        CXMLFile file(ControlsFilePath());
        read(file);
    } catch (const std::exception& e) {
        CLogger::Instance().Log(2, "Error: %s kinds not loaded from '%s': %s", what, ControlsFilePath().c_str(),
                                e.what());
    }
}

}  // namespace

// A throw from `each` ends the walk at that node: nodes already handled keep their effect, the
// rest are skipped and the error is logged.
void ForEachKindNode(const char* what, const char* xpath, const std::function<void(const CXMLNode&)>& each) {
    WithKindsFile(what, [&](const CXMLFile& file) {
        const CXMLNodeList nodes = file.SelectNodes(xpath);
        for (int i = 0; i < nodes.GetLength(); ++i) each(nodes.GetItem(i));
    });
}

void LogNoKinds(const char* what) {
    // "Track bar" reads as "track bar" inside the sentence.
    std::string name(what);
    // Only the first character is lowered, so "List box" becomes "list box"; an empty `what` stays
    // empty, and the unsigned char cast keeps tolower defined for bytes above 127.
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    CLogger::Instance().Log(2, "Error: No %s kinds in '%s', an empty kind is used!", name.c_str(),
                            ControlsFilePath().c_str());
}

void LoadPanelKind() {
    // Reset before reading, so a second call that fails does not keep the kind from an earlier
    // successful call.
    PanelKindStore() = PanelKind {};
    WithKindsFile("Panel", [](const CXMLFile& file) {
        const CXMLNode node = file.SelectSingleNode("//Controls/Panels/Panel");
        // Without a Panel node the reset kind stays: default skin and empty sample.
        if (!node.IsValid()) return;
        PanelKind& kind = PanelKindStore();
        kind.skin = LoadFrameSkin(node);
        kind.activate_sample = node.GetAttribute("activate_sample", "");
    });
}

void LoadListBoxKind() {
    ListBoxKindStore() = ListBoxKind {};
    WithKindsFile("List box", [](const CXMLFile& file) {
        ListBoxKind& kind = ListBoxKindStore();
        const CXMLNode list = file.SelectSingleNode("//Controls/ListBoxes/ListBox");
        kind.item_dis_x = list.GetAttributeInt("item_dis_x", 0);
        kind.item_dis_y = list.GetAttributeInt("item_dis_y", 0);
        const CXMLNode bar = file.SelectSingleNode("//Controls/ListBoxes/ListBox/ScrollBar");
        // The flag only records whether the ScrollBar node exists; the rectangle and kind below
        // are read either way, so readers check has_scroll_bar first.
        kind.has_scroll_bar = bar.IsValid();
        const float left = static_cast<float>(bar.GetAttributeInt("left", 0));
        const float top = static_cast<float>(bar.GetAttributeInt("top", 0));
        // The file gives position and size, the rect is stored as corners: left 10, top 5, width
        // 16, height 100 gives (10, 5, 26, 105).
        kind.scroll_bar_rect = CFloatRect(left, top, left + static_cast<float>(bar.GetAttributeInt("width", 0)),
                                          top + static_cast<float>(bar.GetAttributeInt("height", 0)));
        kind.scroll_bar_kind = bar.GetAttributeInt("kind", 0);
    });
}

void LoadCheckBoxKind() {
    CheckBoxKindStore() = CheckBoxKind {};
    WithKindsFile("Check box", [](const CXMLFile& file) {
        CheckBoxKind& kind = CheckBoxKindStore();
        kind.box = ParseGraphics(file.SelectSingleNode("//Controls/CheckBoxes/CheckBox/Box"));
        kind.check = ParseGraphics(file.SelectSingleNode("//Controls/CheckBoxes/CheckBox/Check"));
    });
}

void LoadPageControlKind() {
    PageControlKindStore() = PageControlKind {};
    WithKindsFile("Page control", [](const CXMLFile& file) {
        PageControlKind& kind = PageControlKindStore();
        const CXMLNode button = file.SelectSingleNode("//Controls/PageControls/PageControl/PageButton");
        // As with the list box, the flag mirrors whether the node exists and the sizes are read
        // regardless.
        kind.has_page_buttons = button.IsValid();
        kind.button_width = button.GetAttributeInt("width", 0);
        kind.button_height = button.GetAttributeInt("height", 0);
        kind.caption_dis_x = button.GetAttributeInt("caption_dis_x", 0);
        kind.caption_dis_y = button.GetAttributeInt("caption_dis_y", 0);
    });
}

// Each loader opens and parses the file on its own, so the file is read four times and a throw
// inside one loader does not stop the next.
void LoadControlKinds() {
    LoadPanelKind();
    LoadListBoxKind();
    LoadCheckBoxKind();
    LoadPageControlKind();
}

const PanelKind& GetPanelKind() { return PanelKindStore(); }
const ListBoxKind& GetListBoxKind() { return ListBoxKindStore(); }
const CheckBoxKind& GetCheckBoxKind() { return CheckBoxKindStore(); }
const PageControlKind& GetPageControlKind() { return PageControlKindStore(); }
