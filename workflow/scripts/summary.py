"""One row per pair of the workflow's runs: the complexes found, the best score,
the proteins of each species in the network and in a reported complex, the
time the homology searches (both directions, by BLAST or DIAMOND) and
pairgrove took, the cores of the selected view, and the aligner.

Run by the rule 'summary' of workflow/Snakefile (its inputs come in pair order)."""

import csv


def network_proteins(path):
    """The distinct protein names of a pairgrove interaction file."""
    names = set()
    with open(path) as lines:
        for line in lines:
            fields = line.split()
            if len(fields) >= 2 and not line.startswith("#"):
                names.update(fields[:2])
    return len(names)


def complexes(path):
    """The number of complexes, the best score (as written) and the covered proteins per species."""
    with open(path, newline="") as table:
        rows = list(csv.DictReader(table, delimiter="\t"))
    covered = [set(), set()]
    for row in rows:
        for species in (0, 1):
            proteins = row[f"species{species}_proteins"]
            covered[species].update(p for p in proteins.split(",") if p)
    top = max(rows, key=lambda row: float(row["score"]))["score"] if rows else "NA"
    return len(rows), top, [len(s) for s in covered]


def rows(path):
    """The number of rows of a table with a header line."""
    with open(path, newline="") as table:
        return sum(1 for _ in csv.DictReader(table, delimiter="\t"))


def seconds(path):
    """The wall time in seconds that a Snakemake benchmark file holds."""
    with open(path, newline="") as table:
        return float(next(csv.DictReader(table, delimiter="\t"))["s"])


def main(smk):
    columns = [
        "pair", "species0", "species1", "complexes", "top_score",
        "species0_proteins", "species0_covered", "species1_proteins", "species1_covered",
        "search_seconds", "run_seconds", "selected", "aligner",
    ]
    with open(smk.output[0], "w") as out:
        out.write("\t".join(columns) + "\n")
        for index, (pair, species0, species1) in enumerate(smk.params.pairs):
            count, top, covered = complexes(smk.input.complexes[index])
            search = sum(seconds(f) for f in smk.input.search_time[2 * index:2 * index + 2])
            row = [
                pair, species0, species1, count, top,
                network_proteins(smk.input.int0[index]), covered[0],
                network_proteins(smk.input.int1[index]), covered[1],
                f"{search:.2f}", f"{seconds(smk.input.run_time[index]):.2f}",
                rows(smk.input.selected[index]), smk.params.aligner,
            ]
            out.write("\t".join(str(field) for field in row) + "\n")


main(snakemake)  # noqa: F821 (Snakemake defines it for a rule's script)
