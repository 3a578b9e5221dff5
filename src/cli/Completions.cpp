/*
 * Builds a completion script as text for one of three shells. Each generator walks the same
 * command list and option table, writes the fixed parts of its script around them, and turns an
 * option's value kind into that shell's way of suggesting files, directories, fixed words or
 * nothing. For the Listed kind the script runs trawlix-cli itself when the user completes, and
 * keeps what precedes the first colon of each line. Help texts pass through a quoting helper for
 * zsh and fish; the bash script carries no descriptions.
 */
#include "cli/Completions.h"

#include "cli/CommandList.h"
#include "cli/OptionTable.h"

#include <set>

namespace cli {
namespace {

// The option's spellings as bash's case patterns: "-T | --tab-size".
std::string BashPattern(const Option& option)
{
    std::string pattern;
    if (option.letter != 0)
        pattern.append("-").append(1, option.letter).append(" | ");
    return pattern.append("--").append(option.name);
}

// One case of bash's $prev: the options of a kind of value, and what they are completed with.
void AppendBashValueCase(std::string& out, ValueKind kind, const char* words, const char* action)
{
    std::string patterns;
    for (const Option& option : Options()) {
        // Options of the Words and Listed kinds must also share the same words, since the words
        // are part of the action; for the other kinds the kind alone decides.
        if (!option.TakesValue() || option.kind != kind
            || ((kind == ValueKind::Words || kind == ValueKind::Listed)
                && std::string(option.words) != words))
            continue;
        patterns.append(patterns.empty() ? "" : " | ").append(BashPattern(option));
    }
    // A case arm without a pattern is a syntax error in bash, so a kind that no option has gets no
    // arm.
    if (patterns.empty())
        return;
    out.append("        ").append(patterns).append(")\n            ").append(action);
    out.append("\n            return\n            ;;\n");
}

std::string Bash()
{
    std::string commands;
    for (const Command& command : Commands())
        commands.append(commands.empty() ? "" : " ").append(command.name);
    // The script takes as the command the first word before the cursor that neither starts with
    // "-" nor follows --completion. Until there is one, it offers the shells, the global options
    // or the command names, then returns. The -s of _init_completion splits "--name=value", so
    // that $prev holds the option in that form too.
    std::string out =
        "# bash completion for trawlix-cli, made by trawlix-cli --completion bash\n\n"
        "_trawlix_cli()\n{\n"
        "    local cur prev words cword\n"
        "    _init_completion -s || return\n\n"
        "    local command=\"\" i\n"
        "    for ((i = 1; i < cword; i++)); do\n"
        "        if [[ ${words[i]} != -* && ${words[i - 1]} != --completion ]]; then\n"
        "            command=${words[i]}\n"
        "            break\n"
        "        fi\n"
        "    done\n"
        "    if [[ -z $command ]]; then\n"
        "        if [[ $prev == --completion ]]; then\n"
        "            COMPREPLY=($(compgen -W \"bash zsh fish\" -- \"$cur\"))\n"
        "        elif [[ $cur == -* ]]; then\n"
        "            COMPREPLY=($(compgen -W \"--help --version --completion\" -- \"$cur\"))\n"
        "        else\n"
        "            COMPREPLY=($(compgen -W \"" + commands + "\" -- \"$cur\"))\n"
        "        fi\n"
        "        return\n"
        "    fi\n\n";
    std::string pairs;
    for (const Option& option : Options())
        if (option.valueCount == 2)
            pairs.append(pairs.empty() ? "" : " | ").append(BashPattern(option));
    // This test stands before the one on $prev, because at the second value $prev is the first
    // value and the option is two words back. It returns without suggestions. With no such option
    // the whole block is left out, as its pattern would be empty.
    if (!pairs.empty())
        out.append("    # The second value of an option that takes two.\n"
                   "    case ${words[cword - 2]} in\n        ")
            .append(pairs)
            .append(") return ;;\n    esac\n");
    out.append("    case $prev in\n");
    std::set<std::string> wordLists;
    for (const Option& option : Options()) {
        // Inserting into the set fails for a word list already seen, so options that share a list
        // share one arm, written when the first of them is met.
        if (option.kind != ValueKind::Words || !option.TakesValue()
            || !wordLists.insert(option.words).second)
            continue;
        AppendBashValueCase(out, ValueKind::Words, option.words,
                            (std::string("COMPREPLY=($(compgen -W \"") + option.words
                             + "\" -- \"$cur\"))")
                                .c_str());
    }
    for (const Option& option : Options())
        if (option.kind == ValueKind::Listed && option.TakesValue())
            AppendBashValueCase(out, ValueKind::Listed, option.words,
                                (std::string("COMPREPLY=($(compgen -W \"$(\"${COMP_WORDS[0]}\" ")
                                 + option.words + " 2>/dev/null | cut -d: -f1)\" -- \"$cur\"))")
                                    .c_str());
    AppendBashValueCase(out, ValueKind::Directory, "", "_filedir -d");
    AppendBashValueCase(out, ValueKind::File, "", "_filedir");
    // The colon is bash's command that does nothing: for free text the arm returns with no
    // suggestions instead of falling through to the file names below.
    AppendBashValueCase(out, ValueKind::Text, "", ":");
    out.append("    esac\n"
               "    if [[ $cur == -* ]]; then\n"
               "        local options\n"
               "        case $command in\n");
    // Only long names are offered, and only those whose table entry includes this command's bit.
    for (const Command& command : Commands()) {
        std::string options;
        for (const Option& option : Options())
            if (option.In(command.bit))
                options.append(options.empty() ? "" : " ").append("--").append(option.name);
        out.append("            ").append(command.name).append(") options=\"").append(options);
        out.append("\" ;;\n");
    }
    out.append("        esac\n"
               "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
               "    else\n"
               "        _filedir\n"
               "    fi\n"
               "} &&\n"
               "    complete -F _trawlix_cli trawlix-cli\n");
    return out;
}

// Text inside single quotes of zsh, and inside the brackets of an _arguments description.
std::string ZshDescription(const char* text)
{
    std::string out;
    for (const char* at = text; *at != '\0'; ++at) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, an
        // escaped quote added and the string reopened: don't becomes don'\''t. Brackets and colons
        // are escaped because they delimit the parts of an _arguments specification.
        if (*at == '\'')
            out.append("'\\''");
        else if (*at == '[' || *at == ']' || *at == '\\' || *at == ':')
            out.append("\\").push_back(*at);
        else
            out.push_back(*at);
    }
    return out;
}

std::string ZshAction(const Option& option)
{
    switch (option.kind) {
    case ValueKind::File:
        return "_files";
    case ValueKind::Directory:
        return "_files -/";
    case ValueKind::Words:
        return std::string("(") + option.words + ")";
    case ValueKind::Listed:
        // The zsh flag (f) splits the command's output into lines, and the %% pattern cuts each
        // from its first colon on.
        return std::string("{compadd -- ${${(f)\"$(trawlix-cli ") + option.words
               + " 2>/dev/null)\"}%%\\:*}}";
    case ValueKind::Text:
        break;
    }
    // An action of one space tells _arguments that a value is needed but that there is nothing to
    // suggest for it.
    return " ";
}

std::string ZshSpec(const Option& option)
{
    std::string names;
    const std::string longName = std::string("--") + option.name + (option.TakesValue() ? "=" : "");
    // With a letter the result is a brace list outside the quotes, which zsh expands into one
    // specification for each spelling. A letter T, the name tab-size and a value N of free text
    // give '*'{-T+,--tab-size=}'[help]:N: '. The "+" and "=" let the value be attached or follow
    // as the next word, and the leading star lets the option be repeated.
    if (option.letter != 0)
        names = std::string("{-") + option.letter + (option.TakesValue() ? "+" : "") + ","
                + longName + "}";
    else
        names = "'" + longName + "'";
    std::string spec = "'*'" + names + "'[" + ZshDescription(option.help) + "]";
    if (option.TakesValue()) {
        std::string values = option.value;
        // For two values the label is split at its first space: "A B" names the first A and the
        // second B. Without a space npos makes substr return the whole label, and npos + 1 wraps
        // to 0, so both values would carry it.
        const std::size_t space = values.find(' ');
        spec.append(":").append(values.substr(0, space)).append(":").append(ZshAction(option));
        if (option.valueCount == 2)
            spec.append(":").append(values.substr(space + 1)).append(": ");
    }
    return spec + "'";
}

std::string Zsh()
{
    std::string out = "#compdef trawlix-cli\n"
                      "# zsh completion for trawlix-cli, made by trawlix-cli --completion zsh\n\n"
                      "_trawlix_cli() {\n"
                      "  local -a commands\n"
                      "  commands=(\n";
    // _describe splits each entry at the first unescaped colon into name and description, so
    // colons in the summary have to be escaped.
    for (const Command& command : Commands())
        out.append("    '").append(command.name).append(":").append(ZshDescription(command.summary))
            .append("'\n");
    // Word 2 is the command itself, so there the commands and global options are offered. Past it,
    // the words are shifted and CURRENT lowered by one, so that _arguments sees the command as the
    // program's name and counts its operands from there.
    out.append("  )\n"
               "  if (( CURRENT == 2 )); then\n"
               "    _describe -t commands 'trawlix-cli command' commands\n"
               "    _arguments '--help[list the commands]' '--version[print the version]' \\\n"
               "      '--completion=[print the completion for a shell]:shell:(bash zsh fish)'\n"
               "    return\n"
               "  fi\n"
               "  local command=$words[2]\n"
               "  shift words\n"
               "  (( CURRENT-- ))\n"
               "  case $command in\n");
    for (const Command& command : Commands()) {
        // The -s accepts grouped letters and -S ends the options at "--", as ArgParser does.
        out.append("    ").append(command.name).append(")\n      _arguments -s -S \\\n");
        for (const Option& option : Options())
            if (option.In(command.bit))
                out.append("        ").append(ZshSpec(option)).append(" \\\n");
        out.append("        '*:file:_files'\n      ;;\n");
    }
    out.append("  esac\n}\n\n_trawlix_cli \"$@\"\n");
    return out;
}

std::string FishQuoted(const char* text)
{
    std::string out = "'";
    for (const char* at = text; *at != '\0'; ++at) {
        // Inside fish's single quotes only the quote and the backslash need a backslash before
        // them.
        if (*at == '\'' || *at == '\\')
            out.push_back('\\');
        out.push_back(*at);
    }
    return out + "'";
}

std::string Fish()
{
    // The first rule, with -f, turns file names off everywhere; the rule with -F further down
    // turns them on again once a command has been typed.
    std::string out = "# fish completion for trawlix-cli, made by trawlix-cli --completion fish\n\n"
                      "complete -c trawlix-cli -f\n"
                      "complete -c trawlix-cli -n __fish_use_subcommand -l help -d 'list the "
                      "commands'\n"
                      "complete -c trawlix-cli -n __fish_use_subcommand -l version -d 'print the "
                      "version'\n"
                      "complete -c trawlix-cli -n __fish_use_subcommand -l completion -x -a "
                      "'bash zsh fish' -d 'print the completion for a shell'\n";
    std::string names;
    for (const Command& command : Commands()) {
        out.append("complete -c trawlix-cli -n __fish_use_subcommand -a ").append(command.name);
        out.append(" -d ").append(FishQuoted(command.summary)).append("\n");
        names.append(names.empty() ? "" : " ").append(command.name);
    }
    out.append("complete -c trawlix-cli -n '__fish_seen_subcommand_from ").append(names);
    out.append("' -F\n");
    for (const Command& command : Commands()) {
        const std::string condition =
            std::string(" -n '__fish_seen_subcommand_from ") + command.name + "'";
        // Each option gets one rule for each command that takes it, under a condition naming that
        // command, so the same option can appear in several rules.
        for (const Option& option : Options()) {
            if (!option.In(command.bit))
                continue;
            out.append("complete -c trawlix-cli").append(condition);
            if (option.letter != 0)
                out.append(" -s ").append(1, option.letter);
            out.append(" -l ").append(option.name);
            if (option.TakesValue()) {
                // In fish -r demands a value and -x demands one while also suppressing file names,
                // so only the File kind uses -r, with -F to offer files.
                switch (option.kind) {
                case ValueKind::File:
                    out.append(" -r -F");
                    break;
                case ValueKind::Directory:
                    out.append(" -x -a '(__fish_complete_directories)'");
                    break;
                case ValueKind::Words:
                    out.append(" -x -a ").append(FishQuoted(option.words));
                    break;
                case ValueKind::Listed:
                    out.append(" -x -a '(trawlix-cli ").append(option.words);
                    out.append(" 2>/dev/null | string replace -r \":.*\" \"\")'");
                    break;
                case ValueKind::Text:
                    out.append(" -x");
                    break;
                }
            }
            out.append(" -d ").append(FishQuoted(option.help)).append("\n");
        }
    }
    return out;
}

} // namespace

std::string CompletionFor(const std::string& shell)
{
    // The shell's name must match exactly, in lower case.
    if (shell == "bash")
        return Bash();
    if (shell == "zsh")
        return Zsh();
    if (shell == "fish")
        return Fish();
    return {};
}

} // namespace cli
