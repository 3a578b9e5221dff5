/*
 * Splits a search's problems into those already reported as missing folders, matched by exact
 * path, and the rest, then builds a count and a capped list from the rest alone.
 */
#include "app/optionsbar/UnsearchedText.h"

#include "ui/TextCodec.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace app {

UnsearchedText DescribeUnsearched(const std::vector<search::SearchProblem>& problems,
                                  const std::vector<std::string>& missing)
{
    // These point into the caller's vector, so the problems are not copied; none of the pointers
    // outlives the call.
    std::vector<const search::SearchProblem*> left;
    for (const search::SearchProblem& problem : problems)
        if (std::find(missing.begin(), missing.end(), problem.path) == missing.end())
            left.push_back(&problem);
    UnsearchedText text;
    if (left.empty())
        return text;
    text.note = left.size() == 1
        ? QCoreApplication::translate("app", "1 could not be searched")
        : QCoreApplication::translate("app", "%1 could not be searched").arg(left.size());
    QStringList lines;
    for (std::size_t i = 0; i < left.size() && i < UnsearchedText::kListed; ++i)
        lines << ui::OneLineName(left[i]->path) + QStringLiteral(": ")
                     + QString::fromLocal8Bit(search::DescribeSearchError(left[i]->error).c_str());
    // With 23 left, 20 lines are listed and this one says "and 3 more"; with exactly 20 it is not
    // added.
    if (left.size() > UnsearchedText::kListed)
        lines << QCoreApplication::translate("app", "and %1 more")
                     .arg(left.size() - UnsearchedText::kListed);
    text.list = lines.join(u'\n');
    return text;
}

} // namespace app
