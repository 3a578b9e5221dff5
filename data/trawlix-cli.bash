# bash completion for trawlix-cli

_trawlix_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="show search replace find lrecl delete-records replace-columns translate"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    case $command in
        show)
            case $prev in
                -T | --tab-size)
                    COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" -- "$cur"))
                    return
                    ;;
                --max-line)
                    COMPREPLY=($(compgen -W "0 3681" -- "$cur"))
                    return
                    ;;
                --encoding)
                    COMPREPLY=($(compgen -W "auto UTF-8 UTF-16LE UTF-16BE UTF-32LE UTF-32BE windows-1252 ISO-8859-1 ISO-8859-15 windows-1250 ISO-8859-2 windows-1251 KOI8-R Shift_JIS EUC-JP GBK GB18030 Big5 EUC-KR" -- "$cur"))
                    return
                    ;;
            esac
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--tab-size --max-line --info --encoding --encoding-info
                    --help" -- "$cur"))
            else
                _filedir
            fi
            ;;
        search)
            case $prev in
                -t | --text | -e | --regex | -f | --specs | -g | --glob | -j | --threads | --skip | \
                    -T | --tab-size | -A | --after-context | -B | --before-context | -C | --context | \
                    --max-depth | --size | --changed-within | --changed-after | --changed-before)
                    return
                    ;;
                --encoding)
                    COMPREPLY=($(compgen -W "auto UTF-8 UTF-16LE UTF-16BE UTF-32LE UTF-32BE windows-1252 ISO-8859-1 ISO-8859-15 windows-1250 ISO-8859-2 windows-1251 KOI8-R Shift_JIS EUC-JP GBK GB18030 Big5 EUC-KR" -- "$cur"))
                    return
                    ;;
                --type)
                    COMPREPLY=($(compgen -W "$("${COMP_WORDS[0]}" search --type-list 2>/dev/null |
                        cut -d: -f1)" -- "$cur"))
                    return
                    ;;
                -p | --paths)
                    _filedir -d
                    return
                    ;;
            esac
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--text --regex --fixed-strings --multiline
                    --ignore-case --case-sensitive --word-regexp --specs --glob --paths --recursive
                    --skip --threads --files-with-matches --line-number --null --after-context
                    --before-context --context --tab-size --type --type-list --ignore-files
                    --no-ignore --no-ignore-vcs --no-ignore-parent --hidden --follow --max-depth
                    --size --changed-within --changed-after --changed-before --skip-binary --binary
                    --debug-skips --stats --encoding --help" -- "$cur"))
            else
                _filedir -d
            fi
            ;;
        replace)
            case $prev in
                -t | --text | -e | --regex | -f | --specs | -g | --glob | -j | --threads | --skip | \
                    --replace)
                    return
                    ;;
                --backup)
                    COMPREPLY=($(compgen -W "journal suffix" -- "$cur"))
                    return
                    ;;
                -p | --paths)
                    _filedir -d
                    return
                    ;;
            esac
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--text --regex --fixed-strings --ignore-case
                    --case-sensitive --word-regexp --specs --glob --paths --recursive --skip
                    --threads --replace --dry-run --backup --undo --binary --help" -- "$cur"))
            else
                _filedir -d
            fi
            ;;
        find)
            case $prev in
                -t | --text | -e | --regex | -A | --after-context | -B | --before-context | -C | \
                    --context)
                    return
                    ;;
                -T | --tab-size)
                    COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" -- "$cur"))
                    return
                    ;;
                --encoding)
                    COMPREPLY=($(compgen -W "auto UTF-8 UTF-16LE UTF-16BE UTF-32LE UTF-32BE windows-1252 ISO-8859-1 ISO-8859-15 windows-1250 ISO-8859-2 windows-1251 KOI8-R Shift_JIS EUC-JP GBK GB18030 Big5 EUC-KR" -- "$cur"))
                    return
                    ;;
            esac
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--text --regex --fixed-strings --ignore-case
                    --case-sensitive --word-regexp --after-context --before-context --context
                    --tab-size --encoding --help" -- "$cur"))
            else
                _filedir
            fi
            ;;
        lrecl | delete-records | replace-columns)
            case $prev in
                -T | --tab-size)
                    COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" -- "$cur"))
                    return
                    ;;
                -o | --output)
                    _filedir
                    return
                    ;;
                --encoding)
                    COMPREPLY=($(compgen -W "auto UTF-8 UTF-16LE UTF-16BE UTF-32LE UTF-32BE windows-1252 ISO-8859-1 ISO-8859-15 windows-1250 ISO-8859-2 windows-1251 KOI8-R Shift_JIS EUC-JP GBK GB18030 Big5 EUC-KR" -- "$cur"))
                    return
                    ;;
                --length | -t | --text | -k | --at-column | --start | --end | --replace | -e | \
                    --regex)
                    return
                    ;;
            esac
            if [[ $cur == -* ]]; then
                local options="--tab-size --output --lf --encoding --help"
                case $command in
                    lrecl) options+=" --length" ;;
                    delete-records)
                        options+=" --text --regex --fixed-strings --ignore-case --case-sensitive
                            --word-regexp --invert-match --at-column"
                        ;;
                    replace-columns)
                        options+=" --text --regex --fixed-strings --ignore-case --case-sensitive
                            --word-regexp --start --end --replace --at-column"
                        ;;
                esac
                COMPREPLY=($(compgen -W "$options" -- "$cur"))
            else
                _filedir
            fi
            ;;
        translate)
            # OLD and NEW, the two words after -x, are strings, not files.
            if [[ $prev == -x || $prev == --exchange ]] ||
                [[ ${words[cword - 2]} == -x || ${words[cword - 2]} == --exchange ]]; then
                return
            fi
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--exchange --help" -- "$cur"))
            else
                _filedir
            fi
            ;;
    esac
} &&
    complete -F _trawlix_cli trawlix-cli
