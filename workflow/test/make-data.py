#!/usr/bin/env python3
"""Writes the three-species test set of the workflow (workflow/test/data/).

    workflow/test/make-data.py OUTPUT_FOLDER

Three insects, ant, bee and wasp, descend from one ancestral proteome of 60
proteins: each species holds a mutated copy (about 20% of the residues changed,
independently per species, so BLAST finds every homolog), some ancestral
proteins are lost in one species, bee holds one duplicated gene, and each
species has three proteins of its own (no homolog). The ancestral proteome
holds four modules of ten proteins; in every species nine pairs in ten inside
a module interact, so the modules are conserved complexes that pairgrove finds
in every pair of species. A few interactions outside the modules are added at
random.

The three species use the three ways the workflow meets names:
- ant: plain ids, the same in the FASTA file and the network (an edge list
  with a header line and a confidence column);
- bee: UniProt-style FASTA ids (sp|B0A001|BEE1_APIS), the network names the
  accession (B0A001); its FASTA file is gzip-compressed;
- wasp: FASTA ids are accessions (W00001), the network uses gene names (Wsp1),
  a map joins them; its network, a two-column edge list without header, is
  gzip-compressed; a label file gives each protein a symbol and a description.

The output depends on nothing but this script: the same files every time
(its own random stream, gzip without a time stamp)."""

import gzip
import os
import sys

AMINO_ACIDS = "ACDEFGHIKLMNPQRSTVWY"
ANCESTORS = 60
MODULES = [list(range(m * 10, m * 10 + 10)) for m in range(4)]
LOST = {"ant": [36, 41], "bee": [3, 38], "wasp": [39, 43]}
DUPLICATED = {"bee": [9]}
OWN_PROTEINS = 3
MUTATION_RATE = 0.2
MODULE_EDGE_PROBABILITY = 0.9
BACKGROUND_EDGES = 10


class Stream:
    """splitmix64: a small random stream that gives the same numbers everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def chance(self, p):
        return self.next() < p * 2**64

    def sequence(self, length):
        return "".join(AMINO_ACIDS[self.below(20)] for _ in range(length))


def mutate(stream, sequence):
    return "".join(
        AMINO_ACIDS[stream.below(20)] if stream.chance(MUTATION_RATE) else residue
        for residue in sequence
    )


def species_proteome(stream, name, ancestors):
    """(ancestor or None, sequence) per protein of the species, in id order."""
    proteins = []
    for index, sequence in enumerate(ancestors):
        if index in LOST[name]:
            continue
        copies = 2 if index in DUPLICATED.get(name, []) else 1
        proteins += [(index, mutate(stream, sequence)) for _ in range(copies)]
    proteins += [(None, stream.sequence(130 + stream.below(60))) for _ in range(OWN_PROTEINS)]
    return proteins


def interactions(stream, proteins):
    """Pairs of protein indices: the modules' pairs, most of them, and a few random pairs."""
    by_ancestor = {}
    for number, (ancestor, _) in enumerate(proteins):
        by_ancestor.setdefault(ancestor, []).append(number)
    edges = []
    for module in MODULES:
        members = [n for a in module for n in by_ancestor.get(a, [])]
        for i, first in enumerate(members):
            for second in members[i + 1:]:
                if stream.chance(MODULE_EDGE_PROBABILITY):
                    edges.append((first, second))
    seen = {frozenset(e) for e in edges}
    wanted = len(seen) + BACKGROUND_EDGES
    while len(seen) < wanted:
        first, second = stream.below(len(proteins)), stream.below(len(proteins))
        if first != second and frozenset((first, second)) not in seen:
            seen.add(frozenset((first, second)))
            edges.append((first, second))
    return edges


def fasta_text(ids, proteins):
    lines = []
    for fasta_id, (_, sequence) in zip(ids, proteins):
        lines.append(f">{fasta_id}")
        lines += [sequence[i:i + 60] for i in range(0, len(sequence), 60)]
    return "\n".join(lines) + "\n"


def write(folder, name, text):
    data = text.encode()
    if name.endswith(".gz"):
        data = gzip.compress(data, mtime=0)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-data.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    stream = Stream(20261216)
    ancestors = [stream.sequence(120 + stream.below(100)) for _ in range(ANCESTORS)]

    ant = species_proteome(stream, "ant", ancestors)
    ids = [f"ANT{n + 1:04d}" for n in range(len(ant))]
    write(folder, "ant.fasta", fasta_text(ids, ant))
    lines = ["protein_a\tprotein_b\tconfidence"]
    for a, b in interactions(stream, ant):
        lines.append(f"{ids[a]}\t{ids[b]}\t{0.5 + stream.below(50) / 100:.2f}")
    write(folder, "ant.edges.tsv", "\n".join(lines) + "\n")

    bee = species_proteome(stream, "bee", ancestors)
    accessions = [f"B0A{n + 1:03d}" for n in range(len(bee))]
    fasta_ids = [f"sp|{acc}|BEE{n + 1}_APIS" for n, acc in enumerate(accessions)]
    write(folder, "bee.fasta.gz", fasta_text(fasta_ids, bee))
    lines = [f"{accessions[a]} {accessions[b]}" for a, b in interactions(stream, bee)]
    write(folder, "bee.edges.txt", "\n".join(lines) + "\n")

    wasp = species_proteome(stream, "wasp", ancestors)
    accessions = [f"W{n + 1:05d}" for n in range(len(wasp))]
    genes = [f"Wsp{n + 1}" for n in range(len(wasp))]
    write(folder, "wasp.fasta", fasta_text(accessions, wasp))
    write(folder, "wasp_acc_to_gene.tsv", "".join(f"{a}\t{g}\n" for a, g in zip(accessions, genes)))
    lines = [f"{genes[a]}\t{genes[b]}" for a, b in interactions(stream, wasp)]
    write(folder, "wasp.edges.tsv.gz", "\n".join(lines) + "\n")
    # Labels of the wasp proteins by network name: a symbol and a description.
    write(folder, "wasp_names.tsv", "".join(f"{g}\tWSP{n + 1}\twasp protein {n + 1}\n" for n, g in enumerate(genes)))


main()
