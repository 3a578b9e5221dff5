/*
 * Runs the command line program through /bin/sh, one table row per test, and compares exit status,
 * standard output and standard error. Each row gets a new folder with the same four files, so its
 * script may make links, FIFOs and outputs there without touching another row. In the rows, status
 * 1 stands for nothing found and 2 for an input that cannot be read or arguments that are refused,
 * but a quiet search that finds a match ends with 0 even beside a missing file.
 */
#include "support/RunCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

// Every command run as a shell user runs it: files, folders, standard input from a pipe or a
// redirection, "-", FIFOs, /dev/null, links as outputs, missing and unreadable inputs, and the
// pipelines of the README. Each case is a line of sh run in the fixture folder, $T the CLI.
struct ShellCase {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* script;
    // The status of the whole line; in a pipeline that is the status of its last command.
    int status;
    // Compared in full. As a C string it ends at the first NUL, which is why
    // search_null_after_names turns the NUL into "|" before the comparison.
    const char* out;
    const char* err = ""; // a part of standard error; "" for none at all
    bool needsRightsChecked = false; // a file without rights: not for a user who reads anyway
};

// Positions read line:column, both from 1. Opening a FIFO waits for its other end, so those rows
// put one side in the background; lrecl_to_a_fifo also waits until got has bytes, since cat may
// finish after the command. Rows that write to /dev/null, by name or by link, end with "test -c"
// to show that it is still a device and was not replaced by a plain file.
const ShellCase kCases[] = {
    // search
    {"search_file_operand", "$T search alpha a.txt", 0, "a.txt\n"},
    {"search_file_whatever_its_specs", "$T search -f '*.c' alpha a.txt", 0, "a.txt\n"},
    {"search_folder", "$T search -r alpha sub", 0, "sub/c.txt\n"},
    {"search_files_and_folders_in_order", "$T search alpha b.txt sub a.txt", 0,
     "b.txt\nsub/c.txt\na.txt\n"},
    {"search_pipe", "printf 'x alpha\\n' | $T search -n alpha", 0,
     "(standard input):1:3:x alpha\n"},
    {"search_dash", "$T search -c alpha - < b.txt", 0, "(standard input):1\n"},
    {"search_fifo", "mkfifo f && (printf 'alpha\\n' > f &) && $T search -n alpha f", 0,
     "f:1:1:alpha\n"},
    {"search_missing", "$T search alpha missing.txt", 2, "",
     "missing.txt: No such file or directory"},
    {"search_found_and_missing", "$T search alpha missing.txt a.txt", 2, "a.txt\n",
     "missing.txt: No such file or directory"},
    {"search_quiet_found_and_missing", "$T search -q alpha missing.txt a.txt", 0, "",
     "missing.txt"},
    {"search_nothing", "$T search zzz a.txt", 1, ""},
    {"search_without_match", "$T search -L beta a.txt b.txt", 0, "a.txt\n"},
    {"search_counts_without_names", "$T search -c --no-filename alpha a.txt b.txt", 0, "1\n1\n"},
    {"search_null_after_names", "$T search -0 alpha a.txt | tr '\\0' '|'", 0, "a.txt|"},
    {"search_unreadable", "chmod 0 secret.txt && $T search alpha secret.txt a.txt", 2, "a.txt\n",
     "secret.txt: Permission denied", true},
    {"search_glob_leaves_out", "$T search -r alpha . -g '!secret.txt' -g '!sub' | sort", 0,
     "./a.txt\n./b.txt\n"},
    {"replace_takes_no_glob_that_leaves_out", "$T replace --replace x -g '!a.txt' alpha .", 2, "",
     "-g '!GLOB' is not taken by replace"},
    {"find_exec", "find . -name a.txt -exec $T search alpha {} +", 0, "./a.txt\n"},
    {"xargs_null", "printf 'a.txt\\0b.txt\\0' | xargs -0 $T find alpha", 0,
     "a.txt:1:5:one alpha\nb.txt:2:1:alpha two\n"},
    {"search_list_to_xargs", "$T search -l -0 -r alpha sub | xargs -0 cat", 0, "alpha in c\n"},
    // find
    {"find_two_files", "$T find -n alpha a.txt b.txt", 0,
     "a.txt:1:5:one alpha\nb.txt:2:1:alpha two\n"},
    {"find_pipe", "cat b.txt | $T find alpha", 0, "2:1:alpha two\n"},
    {"find_dash_named", "$T find -H alpha - < b.txt", 0, "(standard input):2:1:alpha two\n"},
    {"find_dev_null", "$T find alpha /dev/null", 1, ""},
    {"find_count_inverted", "$T find -c -v alpha a.txt b.txt", 0, "a.txt:1\nb.txt:1\n"},
    {"find_text_only", "$T find --no-line-number alpha b.txt", 0, "alpha two\n"},
    {"find_missing", "$T find alpha nope.txt", 2, "", "cannot load nope.txt"},
    {"find_unreadable", "chmod 0 secret.txt && $T find alpha secret.txt", 2, "",
     "Permission denied", true},
    {"find_nothing_from_a_terminal", "$T find alpha < /dev/null", 2, "", "expects a FILE"},
    {"pipeline_count", "printf 'USB one\\nusb two\\nUSB\\n' | $T find -s -c USB", 0, "2\n"},
    // show
    {"show_pipe", "printf 'q\\n' | $T show", 0, "q\n"},
    {"show_dash", "$T show - < a.txt", 0, "one alpha\ntwo\n"},
    {"show_two_files", "$T show a.txt b.txt", 0, "one alpha\ntwo\nbeta\nalpha two\n"},
    {"show_missing", "$T show nope.txt", 2, "", "cannot load nope.txt"},
    // the record tools and translate: inputs and outputs of any kind
    {"lrecl_to_dash", "$T lrecl --length 3 --lf -o - a.txt", 0, "one\ntwo\n"},
    {"lrecl_from_pipe", "cat a.txt | $T lrecl --length 3 --lf", 0, "one\ntwo\n"},
    {"lrecl_to_dev_null", "$T lrecl --length 3 -o /dev/null a.txt && test -c /dev/null", 0, ""},
    {"lrecl_through_a_link",
     "echo old > target.txt && ln -s target.txt link.txt && "
     "$T lrecl --length 3 --lf -o link.txt a.txt && readlink link.txt && cat target.txt",
     0, "target.txt\none\ntwo\n"},
    {"lrecl_to_a_link_to_a_device",
     "ln -s /dev/null nul && $T lrecl --length 3 -o nul a.txt && readlink nul && test -c /dev/null",
     0, "/dev/null\n"},
    {"lrecl_to_a_fifo",
     "mkfifo o && (cat o > got &) && $T lrecl --length 3 --lf -o o a.txt && "
     "while [ ! -s got ]; do sleep 0.01; done; cat got",
     0, "one\ntwo\n"},
    {"delete_records_from_pipe", "cat b.txt | $T delete-records -t beta --lf", 0, "alpha two\n"},
    {"delete_records_missing", "$T delete-records -t x nope.txt", 2, "", "cannot load nope.txt"},
    {"translate_to_redirected_stdout",
     "$T translate -x a A a.txt /dev/stdout > out.txt && cat out.txt && test -L /dev/stdout", 0,
     "one AlphA\ntwo\n", "# Translations: 2"},
    {"translate_pipe_to_dash", "printf 'abc' | $T translate -x b B - -", 0, "aBc",
     "# Translations: 1"},
    {"translate_to_dev_null", "$T translate -x a A a.txt /dev/null && test -c /dev/null", 0,
     "# Translations: 2\n"},
    {"translate_missing", "$T translate nope.txt out.txt", 2, "", "nope.txt"},
};

// GoogleTest finds this overload by the argument's type; without it a failing row would be printed
// as raw bytes.
void PrintTo(const ShellCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandInputs : public testing::TestWithParam<ShellCase> {};

TEST_P(CommandInputs, WorkAsTheShellHasThem)
{
    const ShellCase& c = GetParam();
    TempDir dir;
    // "alpha" stands at 1:5 here and at 2:1 in b.txt, so a mix-up of files, lines or columns shows
    // in the expected text.
    dir.Write("a.txt", "one alpha\ntwo\n");
    dir.Write("b.txt", "beta\nalpha two\n");
    dir.Write("sub/c.txt", "alpha in c\n");
    // Holds "alpha" as well, so a search of the whole folder lists it unless a glob leaves it out,
    // as in search_glob_leaves_out.
    dir.Write("secret.txt", "alpha\n");
    // Root reads a file whatever its mode, so the "Permission denied" these rows expect would not
    // come.
    if (c.needsRightsChecked && ::geteuid() == 0)
        GTEST_SKIP() << "this user reads files without rights";
    // After -c and the script, sh takes the next arguments as $0 and $1, here the program and the
    // folder. The row search_nothing thus runs as: cd "$1" && T="$0" && $T search zzz a.txt. If cd
    // fails, the && keeps the row's command from running elsewhere.
    const std::string script = std::string("cd \"$1\" && T=\"$0\" && ") + c.script;
    const auto result =
        RunCommand("/bin/sh", {"-c", script, TRAWLIX_CLI_PATH, dir.Path()});
    ::chmod(dir.Join("secret.txt").c_str(), 0644);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    // The empty text needs its own branch: find("") succeeds on any string and would let
    // unexpected messages pass.
    if (std::string(c.err).empty())
        EXPECT_EQ(result.err, "");
    else
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandInputs, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShellCase>& info) {
                             // Gives test names such as
                             // Cases/CommandInputs.WorkAsTheShellHasThem/search_pipe, so one row
                             // can be picked with a filter.
                             return std::string(info.param.name);
                         });

} // namespace
