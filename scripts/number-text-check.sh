#!/usr/bin/env bash
# Checks that the program reads and writes numbers in one form whatever the workstation's
# language: a point before the decimals, no grouping. Qt sets the C library's locale from the
# system's at start, so under de_DE.UTF-8 or tr_TR.UTF-8 strtod stops at the point ("12.5" is
# 12) and printf writes a comma; QLocale() and QLocale::system() follow the system too. In src/
# and apps/ numbers go through std::from_chars / std::to_chars (src/platform/db/NumberText.h),
# QString::number and QString::toDouble, which keep the C locale's form. Prints where one of the
# others is used (outside comments and string literals: the SQL function printf is SQLite's
# own) and fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
found="$(git ls-files -z --cached --others --exclude-standard 'src/*.cpp' 'src/*.h' 'apps/*.cpp' 'apps/*.h' |
  xargs -0 perl -ne '
    BEGIN { $comment = 0 }
    $comment = 0 if $. == 1;
    my $code = $_;
    if ($comment) { if ($code =~ s{^.*?\*/}{}) { $comment = 0 } else { $code = "" } }
    $code =~ s{"(?:[^"\\]|\\.)*"}{""}g;
    $code =~ s{\x27(?:[^\x27\\]|\\.)\x27}{0}g;
    $code =~ s{/\*.*?\*/}{}g;
    $code =~ s{//.*}{};
    if ($code =~ s{/\*.*}{}) { $comment = 1 }
    if ($code =~ /\b(?:std::)?(?:strto(?:d|f|ld)|atof|v?f?scanf|vs?scanf|sscanf|v?sn?printf|v?f?printf)\s*\(/
        || $code =~ /\bstd::(?:stod|stof|stold|to_string|to_wstring)\s*\(/
        || $code =~ /\bQLocale(?:::system)?\(\)\s*\.\s*to(?:Double|Float|Int|UInt|Long|ULong|LongLong|ULongLong|Short|UShort|String|CurrencyString)\b/
        || $_ =~ /%L[0-9]/ || $code =~ /\bstd::locale\b/) {
      print "$ARGV:$.: $_";
    }
    close ARGV if eof;
  ' || true)"
if [ -n "$found" ]; then
  echo "Numbers read or written through the workstation's locale in the program:" >&2
  echo "$found" >&2
  echo "Use std::from_chars / std::to_chars (db::numberFromText), QString::number or QString::toDouble." >&2
  exit 1
fi
echo "The program reads and writes numbers in one form in every language."
