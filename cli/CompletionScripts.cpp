// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompletionScripts.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace listavo::cli {

namespace {

// The start of a help text on one line, short enough for a completion menu: its first
// sentence without remarks in brackets, cut after a comma or colon when still long.
std::string shortHelp(std::string text) {
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    for (const char* end : {". ", " (", "; "})
        if (const size_t at = text.find(end); at != std::string::npos)
            text.resize(at);
    constexpr size_t longest = 70;
    if (text.size() > longest) {
        const size_t comma = text.rfind(", ", longest), colon = text.rfind(": ", longest);
        const size_t at = std::max(comma == std::string::npos ? 0 : comma,
                                   colon == std::string::npos ? 0 : colon);
        if (at > 0)
            text.resize(at);
    }
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Values worth offering: those of a small range ("[1 to 4]" at the end of the help, or
// "INT in [1 - 4]" as the type) or of a set ("{a,b}").
std::vector<std::string> choicesOf(const std::string& typeName) {
    std::vector<std::string> out;
    std::smatch m;
    if (std::regex_search(typeName, m, std::regex(R"(\[(-?\d+) (?:-|to) (-?\d+)\])"))) {
        const long lo = std::stol(m[1]), hi = std::stol(m[2]);
        if (hi >= lo && hi - lo < 16)
            for (long v = lo; v <= hi; ++v)
                out.push_back(std::to_string(v));
    } else if (std::regex_search(typeName, m, std::regex(R"(\{([^}]*)\})"))) {
        std::stringstream list(m[1]);
        for (std::string v; std::getline(list, v, ',');)
            out.push_back(v);
    }
    return out;
}

CompletionOption toOption(const CLI::Option* o) {
    CompletionOption c;
    for (const auto& s : o->get_snames())
        c.names.push_back("-" + s);
    for (const auto& l : o->get_lnames())
        c.names.push_back("--" + l);
    c.help = shortHelp(o->get_description());
    c.takesValue = o->get_expected_max() != 0; // flags expect no value
    if (c.takesValue)
        c.choices = choicesOf(o->get_type_name() + " " + o->get_description());
    return c;
}

std::vector<CompletionOption> optionsOf(const CLI::App& app) {
    std::vector<CompletionOption> out;
    for (const CLI::Option* o : app.get_options())
        if (!o->get_positional())
            out.push_back(toOption(o));
    return out;
}

std::string join(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : between) + p;
    return out;
}

std::vector<std::string> allNames(const std::vector<CompletionOption>& options) {
    std::vector<std::string> out;
    for (const auto& o : options)
        out.insert(out.end(), o.names.begin(), o.names.end());
    return out;
}

std::string commandNames(const CompletionModel& model) {
    std::vector<std::string> names;
    for (const auto& c : model.commands)
        names.push_back(c.name);
    return join(names, " ");
}

// Text inside single quotes of bash, zsh and fish.
std::string singleQuotedShell(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out;
}

std::string singleQuotedFish(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// A description inside an option's brackets in zsh's _arguments.
std::string zshBracketed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '[' || c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
    return singleQuotedShell(out);
}

const char* generatedNote = "Generated from the command line of the program; do not edit.";

} // namespace

CompletionModel ReadCompletionModel(const CLI::App& app, const std::string& program) {
    CompletionModel model;
    model.program = program;
    model.options = optionsOf(app);
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        CompletionCommand c;
        c.name = sub->get_name();
        c.help = shortHelp(sub->get_description());
        c.options = optionsOf(*sub);
        for (const CLI::Option* o : sub->get_options())
            if (o->get_positional()) {
                const std::string name = o->get_name();
                c.argument = name.find("FOLDER") != std::string::npos ? "folder" : "file";
            }
        for (const CLI::App* inner : sub->get_subcommands([](const CLI::App*) { return true; })) {
            c.words.push_back(inner->get_name());
            for (CompletionOption& o : optionsOf(*inner))
                if (std::none_of(
                        c.options.begin(), c.options.end(),
                        [&o](const CompletionOption& have) { return have.names == o.names; }))
                    c.options.push_back(std::move(o));
            c.argument = "file";
        }
        model.commands.push_back(std::move(c));
    }
    return model;
}

std::string BashCompletion(const CompletionModel& m) {
    const std::string fn = "_" + std::regex_replace(m.program, std::regex("[^A-Za-z0-9]"), "_");
    std::vector<std::string> names;
    for (const auto& c : m.commands)
        names.push_back(c.name);
    std::ostringstream o;
    o << "# bash completion for " << m.program << "                -*- shell-script -*-\n"
      << "# " << generatedNote << "\n\n"
      << fn << "()\n{\n"
      << "    local cur prev words cword split\n"
      << "    _init_completion -s || return\n\n"
      << "    # The command is the first word that names one.\n"
      << "    local i command=\n"
      << "    for ((i = 1; i < cword; i++)); do\n"
      << "        case ${words[i]} in\n"
      << "            " << join(names, "|") << ")\n"
      << "                command=${words[i]}\n"
      << "                break\n"
      << "                ;;\n"
      << "        esac\n"
      << "    done\n\n"
      << "    case $command in\n"
      << "        '')\n"
      << "            COMPREPLY=($(compgen -W '" << join(allNames(m.options), " ") << " "
      << join(names, " ") << "' -- \"$cur\"))\n"
      << "            ;;\n";
    for (const auto& c : m.commands) {
        o << "        " << c.name << ")\n";
        std::vector<std::string> free;
        std::string choiceCases;
        for (const auto& opt : c.options) {
            if (!opt.takesValue)
                continue;
            if (opt.choices.empty())
                free.push_back(join(opt.names, "|"));
            else
                choiceCases += "                " + join(opt.names, "|") +
                               ")\n                    COMPREPLY=($(compgen -W '" +
                               join(opt.choices, " ") +
                               "' -- \"$cur\"))\n                    return\n"
                               "                    ;;\n";
        }
        if (!free.empty() || !choiceCases.empty()) {
            o << "            case $prev in\n" << choiceCases;
            if (!free.empty())
                o << "                " << join(free, "|") << ")\n"
                  << "                    return\n"
                  << "                    ;;\n";
            o << "            esac\n";
        }
        o << "            $split && return\n";
        const std::string optionWords = join(allNames(c.options), " ");
        if (c.argument.empty()) {
            o << "            COMPREPLY=($(compgen -W '" << optionWords << "' -- \"$cur\"))\n";
        } else if (!c.words.empty()) {
            o << "            if [[ $cur == -* ]]; then\n"
              << "                COMPREPLY=($(compgen -W '" << optionWords << "' -- \"$cur\"))\n"
              << "            else\n"
              << "                COMPREPLY=($(compgen -W '" << join(c.words, " ")
              << "' -- \"$cur\"))\n"
              << "                [[ ${#COMPREPLY[@]} -eq 0 ]] && _filedir\n"
              << "            fi\n";
        } else {
            o << "            if [[ $cur == -* ]]; then\n"
              << "                COMPREPLY=($(compgen -W '" << optionWords << "' -- \"$cur\"))\n"
              << "            else\n"
              << "                _filedir" << (c.argument == "folder" ? " -d" : "") << "\n"
              << "            fi\n";
        }
        o << "            ;;\n";
    }
    o << "    esac\n"
      << "} &&\n"
      << "    complete -F " << fn << " " << m.program << "\n\n"
      << "# ex: filetype=sh\n";
    return o.str();
}

std::string ZshCompletion(const CompletionModel& m) {
    auto optionSpecs = [](const std::vector<CompletionOption>& options, const char* indent) {
        std::string out;
        for (const auto& opt : options)
            for (const auto& name : opt.names) {
                out += indent;
                out += "'" + name + (opt.takesValue && name.rfind("--", 0) == 0 ? "=" : "") + "[" +
                       zshBracketed(opt.help) + "]";
                if (opt.takesValue) {
                    const std::string label = name.substr(name.find_first_not_of('-'));
                    out += ":" + label + ":" +
                           (opt.choices.empty() ? " " : "(" + join(opt.choices, " ") + ")");
                }
                out += "' \\\n";
            }
        return out;
    };
    std::ostringstream s;
    s << "#compdef " << m.program << "\n"
      << "# " << generatedNote << "\n\n"
      << "_" << m.program << "() {\n"
      << "  local curcontext=$curcontext state line ret=1\n"
      << "  typeset -A opt_args\n\n"
      << "  _arguments -C \\\n"
      << optionSpecs(m.options, "    ") << "    '1:command:->command' \\\n"
      << "    '*::argument:->argument' && ret=0\n\n"
      << "  case $state in\n"
      << "    command)\n"
      << "      local -a commands\n"
      << "      commands=(\n";
    for (const auto& c : m.commands)
        s << "        '" << c.name << ":" << singleQuotedShell(c.help) << "'\n";
    s << "      )\n"
      << "      _describe -t commands '" << m.program << " command' commands && ret=0\n"
      << "      ;;\n"
      << "    argument)\n"
      << "      curcontext=${curcontext%:*:*}:" << m.program << "-$words[1]:\n"
      << "      case $words[1] in\n";
    for (const auto& c : m.commands) {
        s << "        " << c.name << ")\n"
          << "          _arguments \\\n"
          << optionSpecs(c.options, "            ");
        if (!c.words.empty())
            s << "            '1:command:(" << join(c.words, " ") << ")' \\\n"
              << "            '*:file:_files' \\\n";
        else if (c.argument == "folder")
            s << "            '1:folder:_files -/' \\\n";
        else if (c.argument == "file")
            s << "            '1:file:_files' \\\n";
        s << "            && ret=0\n"
          << "          ;;\n";
    }
    s << "      esac\n"
      << "      ;;\n"
      << "  esac\n"
      << "  return ret\n"
      << "}\n\n"
      << "_" << m.program << " \"$@\"\n";
    return s.str();
}

std::string FishCompletion(const CompletionModel& m) {
    auto optionLine = [&m](const std::string& condition, const CompletionOption& opt) {
        std::string line = "complete -c " + m.program + " -n \"" + condition + "\"";
        for (const auto& name : opt.names)
            line += name.rfind("--", 0) == 0 ? " -l " + name.substr(2) : " -s " + name.substr(1);
        if (opt.takesValue)
            line += " -x";
        if (!opt.choices.empty())
            line += " -a '" + join(opt.choices, " ") + "'";
        return line + " -d '" + singleQuotedFish(opt.help) + "'\n";
    };
    std::ostringstream s;
    s << "# fish completion for " << m.program << "\n"
      << "# " << generatedNote << "\n\n"
      << "set -l commands " << commandNames(m) << "\n"
      << "complete -c " << m.program << " -f\n";
    const std::string before = "not __fish_seen_subcommand_from $commands";
    for (const auto& opt : m.options)
        s << optionLine(before, opt);
    for (const auto& c : m.commands)
        s << "complete -c " << m.program << " -n \"" << before << "\" -a " << c.name << " -d '"
          << singleQuotedFish(c.help) << "'\n";
    for (const auto& c : m.commands) {
        const std::string within = "__fish_seen_subcommand_from " + c.name;
        for (const auto& opt : c.options)
            s << optionLine(within, opt);
        if (!c.words.empty())
            s << "complete -c " << m.program << " -n \"" << within << "\" -a '"
              << join(c.words, " ") << "'\n";
        if (c.argument == "folder")
            s << "complete -c " << m.program << " -n \"" << within
              << "\" -x -a '(__fish_complete_directories (commandline -ct))'\n";
        else if (c.argument == "file")
            s << "complete -c " << m.program << " -n \"" << within << "\" -F\n";
    }
    return s.str();
}

} // namespace listavo::cli
