# bash completion for trawlix-cli

_trawlix_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="show search find"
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
            esac
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--tab-size --info --help" -- "$cur"))
            else
                _filedir
            fi
            ;;
        search)
            case $prev in
                -t | --text | -f | --specs)
                    return
                    ;;
                -p | --paths)
                    _filedir -d
                    return
                    ;;
            esac
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--text --specs --paths --deep --case --words --null
                    --help" -- "$cur"))
            else
                _filedir -d
            fi
            ;;
        find)
            case $prev in
                -t | --text)
                    return
                    ;;
                -T | --tab-size)
                    COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" -- "$cur"))
                    return
                    ;;
            esac
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--text --case --words --tab-size --help" -- "$cur"))
            else
                _filedir
            fi
            ;;
    esac
} &&
    complete -F _trawlix_cli trawlix-cli
