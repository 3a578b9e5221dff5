/*
 * Carries the search filters between the settings, where sizes, ages and dates are texts, and
 * FilterCrit, where they are values with 0 for no limit. FiltersOf parses the texts and
 * StoreFilters formats them under the same keys, so a key changed in one must change in the other.
 */
#include "app/settings/FilterSettings.h"

#include "app/settings/Settings.h"
#include "search/FilterValues.h"

namespace app {

search::FilterCrit FiltersOf(const Settings& settings)
{
    search::FilterCrit filters;
    // IsOn takes any stored number but 0 as on.
    filters.ignoreFiles = settings.IsOn("IgnoreFiles");
    filters.hidden = settings.IsOn("HiddenFiles");
    filters.followLinks = settings.IsOn("FollowLinks");
    filters.skipBinary = settings.IsOn("SkipBinary");
    filters.maxDepth = settings.Int("MaxDepth");
    // The 0 is set here on failure, so the result does not depend on what the parser left in the
    // field. The four values below follow the same rule.
    if (!search::ParseSize(settings.Bytes("LargerThan"), filters.largerThan))
        filters.largerThan = 0;
    if (!search::ParseSize(settings.Bytes("SmallerThan"), filters.smallerThan))
        filters.smallerThan = 0;
    if (!search::ParseAge(settings.Bytes("ChangedWithin"), filters.changedWithin))
        filters.changedWithin = 0;
    if (!search::ParseDate(settings.Bytes("ChangedAfter"), filters.changedAfter))
        filters.changedAfter = 0;
    if (!search::ParseDate(settings.Bytes("ChangedBefore"), filters.changedBefore))
        filters.changedBefore = 0;
    return filters;
}

void StoreFilters(Settings& settings, const search::FilterCrit& filters)
{
    settings.SetInt("IgnoreFiles", filters.ignoreFiles);
    settings.SetInt("HiddenFiles", filters.hidden);
    settings.SetInt("FollowLinks", filters.followLinks);
    settings.SetInt("SkipBinary", filters.skipBinary);
    settings.SetInt("MaxDepth", filters.maxDepth);
    // A limit of 0 is stored as an empty text, not as a formatted zero, so the formatters get
    // nonzero values only.
    settings.SetBytes("LargerThan",
                      filters.largerThan ? search::FormatSize(filters.largerThan) : std::string());
    settings.SetBytes("SmallerThan",
                      filters.smallerThan ? search::FormatSize(filters.smallerThan) : std::string());
    settings.SetBytes("ChangedWithin", filters.changedWithin
                                           ? search::FormatAge(filters.changedWithin)
                                           : std::string());
    settings.SetBytes("ChangedAfter", filters.changedAfter
                                          ? search::FormatDate(filters.changedAfter)
                                          : std::string());
    settings.SetBytes("ChangedBefore", filters.changedBefore
                                           ? search::FormatDate(filters.changedBefore)
                                           : std::string());
}

} // namespace app
