/*
 * Finds files with the search engine and then replaces in them, shows the diff, or undoes the last
 * replace. RunReplace checks the arguments before any file is looked for; FoundFiles collects the
 * complete list of paths, and only then does DryRun or Apply open the files for the replace.
 * Changed paths and diffs go to standard output and complaints to standard error, so the output
 * can be piped. Problems met while searching travel separately in a flag and decide the exit
 * status at the end.
 */
#include "cli/ReplaceCommand.h"

#include "cli/ArgParser.h"
#include "cli/SearchOperands.h"
#include "cli/SearchTextArgument.h"
#include "cli/ShownText.h"
#include "cli/WalkArguments.h"
#include "platform/Console.h"
#include "platform/InputSpool.h"
#include "search/SearchThd.h"
#include "text/Progress.h"
#include "text/ReplaceInFiles.h"
#include "text/ReplaceJournal.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace cli {
namespace {

// The replaces the journal keeps.
constexpr int kKeptReplaces = 10;

// Ctrl+C asks the replace to stop between files.
class InterruptProgress : public text::Progress {
public:
    // No meter is drawn; the progress object serves only to carry the cancel request.
    void SetMeter(int) override {}
    bool Cancelled() const override { return platform::InterruptRequested(); }
};

// The verb completes "not ...": with "replaced" the message reads "PATH: not replaced: DETAIL".
void SayProblem(const text::FileResult& result, const char* doing)
{
    std::fprintf(stderr, "trawlix-cli replace: %s: not %s: %s\n", ShownText(result.path).c_str(),
                 doing, result.detail.c_str());
}

// Goes through the results of the journal's last replace. Here the outcome Replaced means that the
// original was put back; every other outcome is reported as a refusal, and one refusal is enough
// for kExitError even if the remaining files were restored.
int Undo()
{
    std::vector<text::FileResult> results;
    std::string error;
    if (!text::ReplaceJournal::UndoLast(text::ReplaceJournal::DefaultRoot(), results, error)) {
        std::fprintf(stderr, "trawlix-cli replace: %s\n", error.c_str());
        return kExitNoMatch; // nothing left to undo
    }
    bool refused = false;
    for (const text::FileResult& result : results) {
        if (result.outcome == text::FileOutcome::Replaced) {
            std::printf("%s\n", result.path.c_str());
        } else {
            SayProblem(result, "put back");
            refused = true;
        }
    }
    if (!FinishOutput("replace"))
        return kExitError;
    return refused ? kExitError : kExitSuccess;
}

// The files one run of the operands finds, in the search's order; its problems said and noted.
std::optional<std::vector<std::string>> FoundInRun(const WalkArguments& walk, const SearchRun& run,
                                                   bool& problems)
{
    // A copy, because a run not marked pathList must be searched without m_paths, which the shared
    // criteria still hold for the other runs.
    search::CSearchCrit criteria = walk.criteria;
    if (!run.pathList)
        criteria.m_paths.clear();
    // Folders to walk go in through the constructor and files through SetFilesToTest, so a run of
    // files passes an empty list here.
    search::CSearchThd search(criteria, [](int) {},
                              run.files ? std::vector<std::string>() : run.items);
    if (run.files)
        search.SetFilesToTest(run.items);
    search.SetThreads(walk.threads);
    search.Progress().SetWindowExists(true); // nothing to show, but the walk needs its window
    if (!search.Start()) {
        std::fputs("trawlix-cli replace: cannot start the search thread\n", stderr);
        return std::nullopt;
    }
    // Problems and Found are read only after the search has ended, when both are complete.
    search.Wait();
    SaySearchProblems("replace", search.Problems());
    problems = problems || !search.Problems().empty();
    return search.Found();
}

// The files the search finds, in the operands' order, taken as search takes them: folders
// walked, files tested whatever their names. Standard input has no file to write back to.
std::optional<std::vector<std::string>> FoundFiles(const WalkArguments& walk, bool& problems)
{
    // Every operand is checked before the first search, so a stream at the end of the list refuses
    // the whole command before any work is done.
    for (const std::string& operand : walk.wholePaths) {
        if (operand == "-" || platform::IsStreamPath(operand)) {
            UsageError("replace", "standard input and streams have no file to replace in");
            return std::nullopt;
        }
    }
    InputFiles streams; // none: refused above
    const SearchOperands operands =
        ReadSearchOperands(walk.wholePaths, !walk.criteria.m_paths.empty(), streams);
    SaySearchProblems("replace", operands.problems);
    // This sets the caller's flag afresh; FoundInRun then only adds to it, so a later run without
    // problems cannot clear an earlier one's.
    problems = !operands.problems.empty();
    std::vector<std::string> found;
    for (const SearchRun& run : operands.runs) {
        std::optional<std::vector<std::string>> files = FoundInRun(walk, run, problems);
        if (!files)
            return std::nullopt;
        found.insert(found.end(), files->begin(), files->end());
    }
    return found;
}

// Changes are noticed only by Diff handing over a piece, so a file without a match leaves no
// trace. An unreadable file does not stop the others, but it outranks them: two diffs and one
// failure give kExitError.
int DryRun(const text::ReplaceInFiles& replace, const std::vector<std::string>& files)
{
    bool changes = false;
    bool problems = false;
    for (const std::string& path : files) {
        text::FilePlan plan;
        plan.path = path;
        std::string error;
        const bool read = replace.Diff(plan, [&changes](std::string_view piece) {
            changes = true;
            // Written by length, since a string_view need not end in a null character.
            std::fwrite(piece.data(), 1, piece.size(), stdout);
        }, error);
        if (!read) {
            std::fprintf(stderr, "trawlix-cli replace: %s: %s\n", ShownText(path).c_str(),
                         error.c_str());
            problems = true;
        }
    }
    if (!FinishOutput("replace"))
        return kExitError;
    return problems ? kExitError : changes ? kExitSuccess : kExitNoMatch;
}

// Runs the replace over all files in one call, then reports each result. The journal is passed for
// either backup place, with place telling it which one was chosen.
int Apply(const text::ReplaceInFiles& replace, const std::vector<std::string>& files,
          text::BackupPlace place)
{
    std::vector<text::FilePlan> plans(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        plans[i].path = files[i];
    const std::string root = text::ReplaceJournal::DefaultRoot();
    text::ReplaceJournal journal(root, place);
    InterruptProgress progress;
    // Must precede the replace, whose progress object asks InterruptRequested.
    platform::CatchInterrupt();
    const std::vector<text::FileResult> results = replace.Apply(plans, &journal, &progress);
    // Older replaces are dropped only after the new one has run.
    text::ReplaceJournal::Prune(root, kKeptReplaces);
    bool replaced = false;
    bool problems = false;
    std::size_t notDone = 0;
    for (const text::FileResult& result : results) {
        switch (result.outcome) {
        case text::FileOutcome::Replaced:
            std::printf("%s\n", result.path.c_str());
            replaced = true;
            break;
        // An empty detail is a file with nothing to replace, passed over in silence. A file left
        // alone with a reason is mentioned but does not count as a problem.
        case text::FileOutcome::Unchanged:
            if (!result.detail.empty())
                std::fprintf(stderr,
                             "trawlix-cli replace: %s: left alone: %s (--binary replaces in it)\n",
                             ShownText(result.path).c_str(), result.detail.c_str());
            break;
        // Only counted, so that a cancelled run over thousands of files ends in one message and
        // not one per file.
        case text::FileOutcome::NotDone:
            ++notDone;
            break;
        case text::FileOutcome::Changed:
        case text::FileOutcome::Failed:
            SayProblem(result, "replaced");
            problems = true;
            break;
        }
    }
    // The suffix carries the verb too: 1 gives "1 file was not replaced", 3 gives "3 files were
    // not replaced".
    if (notDone != 0)
        std::fprintf(stderr, "trawlix-cli replace: cancelled; %zu file%s not replaced, the files "
                     "above were\n", notDone, notDone == 1 ? " was" : "s were");
    if (!FinishOutput("replace"))
        return kExitError;
    // Failure outranks success: with four files replaced and one failed, four paths are printed
    // and the status is still kExitError.
    return problems || notDone != 0 ? kExitError : replaced ? kExitSuccess : kExitNoMatch;
}

} // namespace

int RunReplace(int argc, char** argv)
{
    ArgParser args(kReplace);
    if (!args.Parse(argc, argv))
        return UsageError("replace", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kReplaceCommand);
    if (args.Has("undo")) {
        // argc counts the word in argv[0] and --undo itself, which makes 2; anything beyond that
        // is refused.
        if (argc > 2)
            return UsageError("replace", "--undo takes no other option and no operand");
        return Undo();
    }
    if (!args.Has("replace"))
        return UsageError("replace", "the replacement is missing (--replace REPL)");
    text::BackupPlace place = text::BackupPlace::Journal;
    if (args.Has("backup")) {
        const std::string& where = args.Values("backup").back();
        if (where != "journal" && where != "suffix")
            return UsageError("replace", "--backup is journal or suffix");
        place = where == "suffix" ? text::BackupPlace::BesideFile : text::BackupPlace::Journal;
    }
    std::vector<std::string> operands = args.Operands();
    // The operands go in by pointer because the form without -t or -e names TEXT among them. This
    // has to happen before they are moved into ReadWalkArguments as paths.
    const std::optional<search::Matcher> matcher =
        ReadSearchText("replace", args, {.operands = &operands});
    if (!matcher)
        return kExitUsage;
    const text::ReplaceInFiles replace(*matcher, args.Values("replace").back(), args.Has("binary"));
    // Asked before the walk, so an unusable replacement costs no search.
    if (const std::string refusal = replace.Refusal(); !refusal.empty())
        return UsageError("replace", ("cannot replace: " + refusal).c_str());
    WalkArguments walk;
    if (const std::string error = ReadWalkArguments(args, *matcher, std::move(operands), walk);
        !error.empty())
        return UsageError("replace", error.c_str());
    if (!walk.excludedNames.empty()) // a file of such a name would be searched, and replaced
        return UsageError("replace", "-g '!GLOB' is not taken by replace; --skip leaves folders out");
    bool searchProblems = false;
    const std::optional<std::vector<std::string>> files = FoundFiles(walk, searchProblems);
    if (!files)
        return kExitUsage;
    const int status =
        args.Has("dry-run") ? DryRun(replace, *files) : Apply(replace, *files, place);
    // Files that were found are replaced even when part of the search failed; the status then
    // reports the failure, whatever the replace returned.
    return searchProblems ? kExitError : status;
}

} // namespace cli
