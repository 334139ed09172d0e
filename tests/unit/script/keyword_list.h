// tests/unit/script/keyword_list.h: the catalogue of every keyword, for the
// keyword table tests.
#pragma once
#include "diagnostics/keyword_catalogue.h"

namespace velmarin::test {
using velmarin::kAllKeywords;
using velmarin::kDefineOnlyKeywords;
}  // namespace velmarin::test
