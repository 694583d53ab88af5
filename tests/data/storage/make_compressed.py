#!/usr/bin/env python3
"""Makes the compressed fixtures from their plain twins: a stand-alone rendering of the
directory compressor's file step, used only to produce test data for the reader.

    make_compressed.py plain.qor compressed.qor
"""
import sys

MULTIPLIERS = [1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31]
SLOTS = 2048
EMPTY = b"\xfd\xfe\xff"


def slot_of(group, k):
    h = 0
    for c in group:
        h = c ^ (h << 3)
    return (h ^ (h >> 8) ^ (MULTIPLIERS[k] * 53)) & (SLOTS - 1)


def quicksort(order, counts, lo, hi):
    i, j = lo, hi
    pivot = counts[order[(lo + hi) // 2]]
    while i <= j:
        while counts[order[i]] > pivot:
            i += 1
        while counts[order[j]] < pivot:
            j -= 1
        if i <= j:
            if i != j:
                order[i], order[j] = order[j], order[i]
            i += 1
            j -= 1
    if lo < j:
        quicksort(order, counts, lo, j)
    if i < hi:
        quicksort(order, counts, i, hi)


def compress(lines):
    if b"C" in lines[1]:
        raise SystemExit("already compressed")
    lines = list(lines)
    lines[1] += b"C"
    first = 4 if b"#" in lines[1] else 2
    dictionaries = []
    for k in range(12):
        counts = [0] * SLOTS
        texts = [EMPTY] * SLOTS
        index = [127] * SLOTS
        for line in lines[first:]:
            for p in range(len(line) - 2):
                group = line[p:p + 3]
                s = slot_of(group, k)
                if texts[s] == EMPTY:
                    texts[s] = group
                    counts[s] = 1
                elif texts[s] == group:
                    counts[s] += 1
        order = list(range(SLOTS))
        quicksort(order, counts, 0, SLOTS - 1)
        entries = []
        a = 0
        while a < 94 and counts[order[a]] > 3:
            entries.append(texts[order[a]])
            index[order[a]] = a
            a += 1
        n = len(entries)
        for number in range(first, len(lines)):
            line = bytearray(lines[number])
            p = 0
            while p <= len(line) - 3:
                group = bytes(line[p:p + 3])
                s = slot_of(group, k)
                if index[s] < n and texts[s] == group:
                    line[p:p + 3] = bytes([14 + k, 32 + index[s]])
                    p += 2
                else:
                    p += 1
            lines[number] = bytes(line)
        dictionaries.append(b"%02X" % n + b"".join(entries))
    return lines[:first] + dictionaries + lines[first:]


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        data = f.read()
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    out = compress(lines)
    with open(target, "wb") as f:
        f.write(b"".join(line + b"\r\n" for line in out))
    print(f"{source}: {len(data)} -> {sum(len(l) + 2 for l in out)} bytes")


if __name__ == "__main__":
    main()
