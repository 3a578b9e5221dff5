/*
 * Declares the entry point of the translate command and the constant that describes it, with its
 * name, options, help texts and function.
 */
#pragma once

#include "cli/Command.h"

namespace cli {

int RunTranslate(int argc, char** argv);

// Row order is part of the behaviour promised here. With the rows ab to x and then a to y, the
// input aba becomes xy, two translations; with the rows swapped, a is taken first and the result
// is yby. The [nnn] form and the exit statuses are likewise described to users here, so they must
// change together with the code behind them.
inline constexpr Command kTranslateCommand = {
    "translate",
    kTranslate,
    "rewrite a file into another, replacing strings through a translation table",
    "Usage: trawlix-cli translate [-x OLD NEW]... IN OUT\n"
    "Rewrites the file IN into the file OUT byte for byte, as Translate a file does: at each\n"
    "position the first row (in the order given) whose OLD stands there is replaced by its\n"
    "NEW; every other byte is copied. Replaced bytes are not looked at again. Prints\n"
    "\"# Translations: N\", the number of replacements made.\n",
    "In OLD and NEW a control character is typed as [nnn], three characters giving its\n"
    "decimal code: '[013][010]' is CR LF, '[009]' a tab. Without a row OUT is a copy of IN.\n"
    "OUT is written to a temporary file beside it and renamed into place, so a failure leaves\n"
    "no half-written file; IN is never written. IN may be - (standard input); OUT may be -\n"
    "(standard output, the count then on standard error), a device or a FIFO, written straight.\n"
    "\n"
    "Exit status: 0 when done; 2 for a usage error and when IN cannot be read, OUT cannot be\n"
    "written or OUT is IN (\"Cannot overwrite input file\"), each said on standard error.\n",
    RunTranslate,
};

} // namespace cli
