/*
 * Turns the converter's command line into ConverterOptions. A single pass over argv takes each
 * option as "--name VALUE" or "--name=VALUE" until a lone "--", and checks each value with a range
 * parser before storing it. Every other argument becomes the programme folder if none is set yet,
 * or else one more input file. A bad value, a missing value or an unknown option stops parsing
 * with a message on standard error. availableCores supplies the job count when none is given.
 */
#include "tools/ConverterOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <unistd.h>

const char kConverterUsage[] =
    "usage: tindle-convert [--quality N] [--volume X] [--jobs J] PROGRAMME_FOLDER FILE.wav...\n"
    "  N: Vorbis quality level from -2 to 9 (default 1)\n"
    "  X: volume from 0.01 to 2.00 in steps of 0.01 (default 1.00)\n"
    "  J: segments encoded at the same time, 1 to 64 (default: the number of cores)\n"
    "exit status:\n"
    "  0  every file was converted\n"
    "  1  no file could be read (each refused file is named on standard error)\n"
    "  2  bad usage\n"
    "  3  a file of the programme could not be written; the conversion stopped there, keeping\n"
    "     the files written before it and an index that matches them\n"
    "  4  some files were converted, others refused (named on standard error)\n"
    "  5  interrupted (SIGINT or SIGTERM): the file being written was finished, no later one\n"
    "     begun; the files written and their index are kept\n";

namespace {

// strtol with the end check refuses empty text and trailing characters such as "3x". The range
// -2..9 is checked on the long before narrowing, so "99999999999" is refused rather than wrapped.
bool parseQuality(const char *text, int *level) {
    char *end = nullptr;
    long value = strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < -2 || value > 9) {
        return false;
    }
    *level = static_cast<int>(value);
    return true;
}

// The same checks as the quality parser, over 1..kMostJobs. "0" is refused even though
// ConverterOptions uses 0 for "as many as cores", so that default comes only from leaving the
// option out.
bool parseJobs(const char *text, int *jobs) {
    char *end = nullptr;
    long value = strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > kMostJobs) {
        return false;
    }
    *jobs = static_cast<int>(value);
    return true;
}

// The volume as the position of the main window's scroll bar: hundredths from 1 to 200.
bool parseVolume(const char *text, int *position) {
    char *end = nullptr;
    double value = strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    // A value must be a whole number of hundredths: "1.25" gives 125 and is kept, while "1.255"
    // gives 125.5, which lies 0.5 from 126 and is refused. The 1e-6 tolerance absorbs binary
    // error, since 0.29 * 100 evaluates to 28.999999999999996 yet still rounds to 29.
    double hundredths = value * 100.0;
    long rounded = std::lround(hundredths);
    if (std::fabs(hundredths - static_cast<double>(rounded)) > 1e-6 || rounded < 1 ||
        rounded > 200) {
        return false;
    }
    *position = static_cast<int>(rounded);
    return true;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; null when it is not this
// option. *i moves past a separate value; *missing is set when there is none.
const char *optionValue(const char *name, int argc, char **argv, int *i, bool *missing) {
    const char *argument = argv[*i];
    size_t length = strlen(name);
    // A prefix match alone is not enough: "--qualityx" passes here but fails the end check below,
    // so it falls through to "unknown option".
    if (strncmp(argument, name, length) != 0) {
        return nullptr;
    }
    if (argument[length] == '=') {
        return argument + length + 1;
    }
    if (argument[length] != '\0') {
        return nullptr;
    }
    // Only an exact name with nothing after it can be missing its value; *missing is left
    // untouched in every other case.
    if (*i + 1 >= argc) {
        *missing = true;
        return nullptr;
    }
    *i += 1;
    return argv[*i];
}

bool parseArguments(int argc, char **argv, ConverterOptions *options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        // A lone "-" is not taken as an option and becomes an operand. After "--" everything,
        // including arguments that begin with '-', is an operand.
        if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            bool missing = false;
            if (strcmp(argument, "--") == 0) {
                optionsEnded = true;
            } else if (const char *q = optionValue("--quality", argc, argv, &i, &missing)) {
                if (!parseQuality(q, &options->qualityLevel)) {
                    fprintf(stderr, "tindle-convert: bad quality '%s'\n", q);
                    return false;
                }
            } else if (const char *v = optionValue("--volume", argc, argv, &i, &missing)) {
                if (!parseVolume(v, &options->volumePosition)) {
                    fprintf(stderr, "tindle-convert: bad volume '%s'\n", v);
                    return false;
                }
            } else if (const char *j = optionValue("--jobs", argc, argv, &i, &missing)) {
                if (!parseJobs(j, &options->jobs)) {
                    fprintf(stderr, "tindle-convert: bad number of jobs '%s'\n", j);
                    return false;
                }
            } else {
                // missing tells "--jobs" given as the last argument apart from a name that matched
                // no option, because only the matching optionValue call sets it.
                fprintf(stderr, "tindle-convert: %s '%s'\n",
                        missing ? "no value for" : "unknown option", argument);
                return false;
            }
        } else if (options->folder == nullptr) {
            options->folder = argument;
        } else {
            options->files.push_back(argument);
        }
    }
    // A run needs both a folder and at least one file; "prog folder" alone is bad usage.
    return options->folder != nullptr && !options->files.empty();
}

} // namespace

bool parseConverterArguments(int argc, char **argv, ConverterOptions *options) {
    return parseArguments(argc, argv, options);
}

// The affinity mask is preferred because the process may be limited to fewer cores than are
// online. The online count is the fallback, and 1 is the floor when both queries fail.
int availableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return CPU_COUNT(&set);
    }
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}
