#pragma once

#include "search/FilterCrit.h"

namespace app {

class Settings;

// The filters of the edited criteria as the settings keep them (a value that does not read,
// written by hand, is no limit).
search::FilterCrit FiltersOf(const Settings& settings);
void StoreFilters(Settings& settings, const search::FilterCrit& filters);

} // namespace app
