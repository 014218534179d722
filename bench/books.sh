# Sourced by the benchmark scripts: makes the big texts in the current folder once.
# The text is the King James Bible from Debian's bible-kjv packages, repeated.
make_books() {
  if [ ! -s book44.txt ]; then
    # Chapter headings, blank lines and indented verses: a book as people paste it.
    bible 'Gen1:1-Rev22:21' </dev/null >kjv.txt
    for _ in $(seq 11); do cat kjv.txt; done >book44.txt
    truncate -s 44000000 book44.txt
    head -c 10000000 book44.txt >prose10.txt
    tr -d ' \t\r\n' <book44.txt >nospace10.txt
    truncate -s 10000000 nospace10.txt
    rm kjv.txt
  fi
}
