/*
 * Keeps a vector of text items with one selected index, a first visible row (_top_row) and a count
 * of rows in view, and draws those rows from the top row down with a translucent highlight quad
 * behind the selected one. Load reads the row height and, when the list box kind asks for it,
 * builds a track bar that reports to this list through OnValueChanged. Every selection goes
 * through Select, which scrolls the row into view, rebuilds the highlight and tells the owner
 * OnSelChange. SelectAndScroll also moves the scroll bar, whose report selects again. Update turns
 * presses on the rows, a held drag and the mouse wheel into selections, and a double click into
 * OnItemClick.
 */
#include "gui/menu_list_box.h"

#include <algorithm>
#include <stdexcept>

#include "engine/logger.h"
#include "engine/mouse_controller_interface.h"
#include "engine/xml_node.h"
#include "graphics/font_keeper.h"
#include "graphics/textured_rects_list.h"
#include "gui/control_kinds.h"
#include "gui/gui_services.h"
#include "gui/menu_track_bar.h"

namespace {
constexpr const char* kSelectionTexture = "Textures\\Common\\square.tga";
constexpr uint32_t kSelectionColor = 0x666666;
constexpr int kSelectionAlpha = 160;
constexpr uint32_t kGreyColor = 0x808080;
}  // namespace

// The highlight list exists from construction, so Clear, BuildSelectionBar and Draw can use it
// even before Load.
CMenuListBox::CMenuListBox(CEventHolder* owner) : CBaseControl(owner) {
    _selection_bar = std::make_shared<CTexturedRectsList>();
    _selection_bar->SetTextureByName(kSelectionTexture);
}

CMenuListBox::~CMenuListBox() = default;

bool CMenuListBox::Load(const CXMLNode& node) {
    CBaseControl::Load(node);
    // The attribute replaces the current row height (30 unless set in code) only when present.
    _item_height = node.GetAttributeInt("item_height", _item_height);
    _font_keeper = &CFontKeeper::Instance();
    const ListBoxKind& kind = GetListBoxKind();
    if (kind.has_scroll_bar) {
        // The scroll bar's owner is this list, so its value changes arrive in OnValueChanged; it
        // sits at the kind's rectangle offset from the list's own corner.
        _scrollbar = std::make_shared<CMenuTrackBar>(static_cast<CEventHolder*>(this));
        _scrollbar->SetupCodeTrackBar(kind.scroll_bar_rect, kind.scroll_bar_kind);
        _scrollbar->SetPosition(_left + kind.scroll_bar_rect.left, _top + kind.scroll_bar_rect.top);
        // The rows, their text, the highlight and the press area all start this many pixels right
        // of the list's left edge.
        _text_inset = static_cast<int32_t>(_scrollbar->GetWidth());
    }
    // Load starts with no items; _selected keeps its value and is only range-checked where it is
    // used.
    _items.clear();
    _top_row = 0;
    _total_visible_item = 0;
    return true;
}

// Only the accessors throw; Select logs a bad index instead.
void CMenuListBox::CheckIndex(uint32_t index) const {
    if (index >= _items.size()) throw std::out_of_range("ListBox index out of bounds!");
}

const CMenuListBox::Item& CMenuListBox::GetItem(uint32_t index) const {
    CheckIndex(index);
    return _items[index];
}

// Whole rows by truncation: a height of 100 with rows of 30 gives 3.33, so 3. A zero or negative
// size gives 0, so HasRowsToScroll is true as soon as there is one item.
uint32_t CMenuListBox::RowsThatFit() const {
    if (_item_height <= 0 || _height <= 0) return 0;
    return static_cast<uint32_t>(_height / static_cast<float>(_item_height));
}

// The smaller of the rows that fit and the items held: 3 rows of room with 2 items gives 2.
void CMenuListBox::UpdateVisibleCount() { _total_visible_item = std::min<uint32_t>(RowsThatFit(), GetItemCount()); }

void CMenuListBox::AddItem(const std::string& text) {
    // New items go at the end, not greyed, and the selection is left where it was.
    _items.push_back(Item {text, 0});
    UpdateVisibleCount();
    UpdateScrollRange();
}

void CMenuListBox::UpdateScrollRange() {
    if (!_scrollbar) return;
    // The new range reports the old position, which is no selection; the
    // position set next reports the selection itself.
    _setting_range = true;
    // The range runs from 0 to count - 1, so each position names an item: 5 items in 3 rows give a
    // maximum of 4.
    _scrollbar->SetMax(HasRowsToScroll() ? static_cast<int>(_items.size()) - 1 : 0);
    _setting_range = false;
    // With every item in view the position is 0, and OnValueChanged then selects the current
    // selection again rather than item 0.
    _scrollbar->SetPosition(HasRowsToScroll() ? static_cast<int>(_selected) : 0);
}

void CMenuListBox::SetItemFlag(uint32_t index, uint8_t grey) {
    CheckIndex(index);
    _items[index].grey = grey;
}

std::string CMenuListBox::GetItemText(uint32_t index) const {
    CheckIndex(index);
    return _items[index].text;
}

void CMenuListBox::CopyItemText(uint32_t index, std::string& out) const {
    CheckIndex(index);
    out = _items[index].text;
}

void CMenuListBox::Clear() {
    _items.clear();
    _selected = 0;
    _top_row = 0;
    _total_visible_item = 0;
    // The scroll bar reports both changes; with no items they select nothing.
    if (_scrollbar) {
        _scrollbar->SetMax(0);
        _scrollbar->SetPosition(0);
    }
    _selection_bar->Clear(50);
}

void CMenuListBox::Select(uint32_t index) {
    if (index >= _items.size()) {
        CLogger::Instance().Log(2, "Error: ListBox index %d out of bounds! Total items - %d", static_cast<int>(index),
                                static_cast<int>(_items.size()));
        return;
    }
    // EnsureVisible must run before BuildSelectionBar, because the highlight is placed relative to
    // the top row it may change.
    _selected = index;
    EnsureVisible(_selected);
    BuildSelectionBar();
    // The owner hears only after the selection, top row and highlight are settled, so it reads the
    // new state.
    if (_owner) _owner->OnSelChange(this, static_cast<int32_t>(_selected));
}

void CMenuListBox::SelectAndScroll(uint32_t index) {
    Select(index);
    // If Select rejected the index, the bar moves to the old selection. The bar reports its new
    // position, which equals _selected, so the second Select picks the same item.
    if (_scrollbar) _scrollbar->SetPosition(HasRowsToScroll() ? static_cast<int>(_selected) : 0);
}

void CMenuListBox::OnValueChanged(CBaseControl* /*control*/) {
    if (!ASSERT(_scrollbar != NULL)) return;
    // An empty list (cleared, or before its first item) has nothing to select.
    if (_items.empty() || _setting_range) return;
    // With every item in view the scroll bar rests at the top and selects
    // nothing: the selection stays (and is told again).
    if (!HasRowsToScroll()) {
        if (_selected < _items.size()) Select(_selected);
        return;
    }
    // The scroll bar clamps its value to its range, which UpdateScrollRange keeps at count - 1 or
    // 0; Select still logs anything past the items.
    const int position = _scrollbar->GetPosition();
    if (position < 0) return;
    Select(static_cast<uint32_t>(position));
}

void CMenuListBox::EnsureVisible(uint32_t index) {
    // An item already between the top row and the last row in view changes nothing.
    if (_top_row <= index && index < _top_row + _total_visible_item) return;
    _top_row = index;
    // Clamped so the last page stays full: with 10 items, 3 in view and index 9, the top row
    // becomes 9 and then 10 - 3 = 7.
    if (_top_row + _total_visible_item > _items.size())
        _top_row = static_cast<uint32_t>(_items.size()) - _total_visible_item;
}

void CMenuListBox::BuildSelectionBar() {
    if (_selected >= _items.size()) return;
    // Signed row offset within the view, so a selection above the top row gives a negative offset
    // instead of wrapping: selected 5, top row 3, rows of 30 give a quad from _top + 58 to _top +
    // 88.
    const float r = static_cast<float>(static_cast<int64_t>(_selected) - static_cast<int64_t>(_top_row));
    const float h = static_cast<float>(_item_height);
    _selection_bar->Clear(50);
    // The quad spans from the text inset to the right edge, lifted 2 pixels, and maps the whole
    // texture (0..1).
    const int quad = _selection_bar->AddRect(
        CFloatRect(_left + static_cast<float>(_text_inset), _top + r * h - 2, _left + _width, _top + (r + 1) * h - 2),
        CFloatRect(0, 0, 1, 1));
    if (ATexturedRect* q = _selection_bar->GetRect(static_cast<size_t>(quad))) {
        q->SetColor(kSelectionColor, kAllCorners);
        q->SetAlpha(kSelectionAlpha, kAllCorners);
    }
}

// Each row's text starts at the inset plus the kind's horizontal distance.
float CMenuListBox::GetTextLeft() const {
    return _left + static_cast<float>(_text_inset) + static_cast<float>(GetListBoxKind().item_dis_x);
}

float CMenuListBox::GetTextRight() const { return _left + _width - static_cast<float>(GetListBoxKind().item_dis_x); }

void CMenuListBox::Relayout() { BuildSelectionBar(); }

void CMenuListBox::SetPosition(float x, float y) {
    CBaseControl::SetPosition(x, y);
    if (_scrollbar) {
        const ListBoxKind& kind = GetListBoxKind();
        _scrollbar->SetPosition(_left + kind.scroll_bar_rect.left, _top + kind.scroll_bar_rect.top);
    }
}

void CMenuListBox::Update() {
    IMouseController* mouse = gui::Mouse();
    if (!mouse) return;
    StepPressGate();
    // Every press in order where it happened: the second press of a double
    // click reports the row the first one selected. Only presses that start
    // on the rows while the list is shown count, and a double click only when
    // the list took its first press too.
    for (const CPressGate::Record& r : _gate.TakeLeftButtonEvents()) {
        const MouseButtonEvent& e = r.event;
        if (!e.down) continue;
        const float ex = static_cast<float>(e.x), ey = static_cast<float>(e.y);
        // Read before it is overwritten: whether the previous press also started on the rows.
        const bool took_first = _took_last_press;
        _took_last_press = IsOverRows(ex, ey);
        if (!_took_last_press) continue;
        _pressed = true;
        // A press below the last item selects nothing, so OnItemClick then reports the selection
        // that was already there.
        SelectRowAt(ey);
        if (e.double_click && took_first && _owner) {
            _owner->OnItemClick(this, static_cast<int32_t>(_selected));
            // The owner may have changed the list or closed its dialog.
            return;
        }
    }
    // A press held from the rows drags the selection along.
    if (!_gate.Inputs().mouse) _pressed = false;
    const float x = static_cast<float>(mouse->GetX()), y = static_cast<float>(mouse->GetY());
    // Wheel and drag act only while the pointer is over the rows.
    if (!IsOverRows(x, y)) return;
    const int wheel = mouse->GetWheel();
    const uint32_t count = GetItemCount();
    // Each wheel reading moves at most one row, whatever its size: negative goes down, positive
    // goes up. The count check keeps count - 1 from wrapping on an empty list.
    if (wheel < 0 && count > 0 && _selected < count - 1) SelectAndScroll(_selected + 1);
    if (wheel > 0 && _selected != 0) SelectAndScroll(_selected - 1);
    // The drag follows the pointer's current height, not the press point.
    if (_pressed) SelectRowAt(y);
}

// Presses count only on the rows, so one on the inset strip is left to the scroll bar.
bool CMenuListBox::IsPressPoint(int x, int y) { return IsOverRows(static_cast<float>(x), static_cast<float>(y)); }

void CMenuListBox::ResetPresses() {
    CBaseControl::ResetPresses();
    _took_last_press = false;
}

void CMenuListBox::WatchChildren(const CVector2& offset) {
    // The scroll bar's presses are watched with the same offset as the list's.
    if (_scrollbar) _scrollbar->WatchPresses(offset);
}

bool CMenuListBox::IsOverRows(float x, float y) const {
    // The bounds are strict, so a point on any edge is not on the rows.
    return _left + static_cast<float>(_text_inset) < x && x < _left + _width && _top < y && y < _top + _height;
}

void CMenuListBox::SelectRowAt(float y) {
    if (!ASSERT(_item_height != 0)) return;
    // Row offset from the top edge plus the top row, truncated toward zero: y = _top + 65 with
    // rows of 30 gives 2.17, and a top row of 4 makes it 6.17, so item 6.
    const double row = (static_cast<double>(y) - static_cast<double>(_top)) / static_cast<double>(_item_height);
    const int64_t index = static_cast<int64_t>(row + static_cast<double>(_top_row));
    if (index >= 0 && index < static_cast<int64_t>(GetItemCount())) SelectAndScroll(static_cast<uint32_t>(index));
}

void CMenuListBox::Draw(bool skip_update) {
    // A hidden or empty list also skips Update, so it takes no input.
    if (!_visible || _items.empty()) return;
    if (!skip_update) Update();
    // The owner may have emptied the list while it heard the input.
    if (_items.empty()) return;
    // The highlight is drawn first, so the text lies over it.
    _selection_bar->Render();
    // The scroll bar polls only when the list does.
    if (_scrollbar) _scrollbar->Draw(skip_update);
    ASSERT(_total_visible_item <= _items.size());
    // Load stores the keeper; before Load the shared instance is used directly.
    CFontKeeper& keeper = _font_keeper ? *_font_keeper : CFontKeeper::Instance();
    const ListBoxKind& kind = GetListBoxKind();
    for (uint32_t i = 0; i < _total_visible_item; ++i) {
        const uint32_t index = _top_row + i;
        // Never past the items, whatever the owner did to the list.
        if (index >= _items.size()) break;
        const Item& item = _items[index];
        const int x = static_cast<int>(GetTextLeft());
        // Each row's y is i row heights below the top plus the kind's vertical distance; x is the
        // same for every row.
        const int y = static_cast<int>(_top + static_cast<float>(i) * static_cast<float>(_item_height) +
                                       static_cast<float>(kind.item_dis_y));
        // Owner-draw mode 1 hands the row's index, position and text to the owner, and the font
        // keeper prints nothing.
        if (_owner_draw == 1) {
            if (_owner) _owner->OnCustomDraw(this, static_cast<int>(index), x, y, item.text, nullptr);
            continue;
        }
        if (item.grey) {
            keeper.EnableStyleOverride(true);
            // A greyed row keeps its label's own style but has its colour replaced.
            keeper.SetLabelStyle(keeper.GetLabel(item.text).style);
            keeper.SetStyleColor(kGreyColor);
        } else {
            keeper.EnableStyleOverride(false);
        }
        keeper.PrintLabel(static_cast<float>(x), static_cast<float>(y), item.text);
        // The override is switched off after every row, so later printing through the keeper is
        // unaffected.
        keeper.EnableStyleOverride(false);
    }
}
