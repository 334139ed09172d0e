// interaction/list_panel.h: a list dialog drawn in a window (the CD drive
// dialog): a modal panel with one row an entry and OK. Up and Down or a
// click pick an entry; Enter or OK choose it, Escape leaves it unchosen.
#pragma once
#include <string>
#include <vector>

namespace velmarin {

struct Engine;

// Returns the index chosen, or -1 when the dialog was left.
int RunListPanel(Engine &e, const std::string &titleSjis, const std::vector<std::string> &entriesSjis, int selected);

}  // namespace velmarin
