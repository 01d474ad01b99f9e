#!/usr/bin/env python3
"""Writes the part of a Gene Ontology OBO file that annotation tables reach.

    make-subset.py GO.obo.gz OUT.obo.gz ANNOTATIONS.tsv...

Keeps the header and every [Term] stanza, as it is, of each term that a table
names (second column, obsolete terms included) and of all its ancestors over
is_a and part_of; other stanzas are left out. An enrichment of the tables'
proteins gives the same results with the subset as with the whole file: a
term propagates to its ancestors only. The output is gzip-compressed without
a time stamp, so the same inputs give the same bytes.
"""
import gzip
import sys


def main(go_path, out_path, tables):
    with gzip.open(go_path, "rt") as handle:
        text = handle.read()
    header, *stanzas = text.split("\n[Term]\n")
    terms = {}
    for stanza in stanzas:
        stanza = stanza.rstrip("\n")
        lines = stanza.split("\n")
        if "\n[" in stanza:
            sys.exit("make-subset: only [Term] stanzas are expected")
        parents = []
        for line in lines:
            words = line.split()
            if line.startswith("is_a:"):
                parents.append(words[1])
            elif line.startswith("relationship:") and words[1] == "part_of":
                parents.append(words[2])
        terms[lines[0].split()[1]] = (stanza, parents)
    named = set()
    for table in tables:
        with open(table) as handle:
            named.update(line.split("\t")[1].strip() for line in handle if line.strip())
    kept = set()
    waiting = [term for term in named if term in terms]
    while waiting:
        term = waiting.pop()
        if term not in kept:
            kept.add(term)
            waiting.extend(parent for parent in terms[term][1] if parent in terms)
    header = header.rstrip("\n") + (
        "\nremark: subset: the terms the yeast-human annotation tables name and their ancestors over is_a and "
        "part_of (examples/yeast-human/go/make-subset.py)\n"
    )
    out = header + "".join("\n[Term]\n" + terms[term][0] + "\n" for term in sorted(kept))
    with open(out_path, "wb") as handle:
        handle.write(gzip.compress(out.encode(), compresslevel=9, mtime=0))
    print(f"{len(kept)} of {len(terms)} terms ({len(named)} named by the tables)")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
