#!/usr/bin/env python3
"""Differential fuzzer for ondrik: runs a reference build and a new build on the same mutated
TPTP inputs and keeps every input on which they differ in standard output, standard error
(each program's own path replaced by BIN) or exit status, and every run of the new build that
ends by a signal, a sanitizer report or a time-out the reference does not have. A reference
that itself crashes on an input makes no finding. Not part of ctest: run it by hand.

A sanitizer build is best compared with a sanitizer build of the reference: both are slow on
the same inputs (very long lines, say), so that a time-out of the new one alone means something.

Usage: fuzz_ondrik.py --ref REF --new NEW [--seeds PATH ...] [--budget SEC] [--seed S]
                      [--out DIR] [--timeout SEC] [--jobs N] [--tptp DIR]
       fuzz_ondrik.py --ref REF --new NEW --minimise FINDING_DIR
"""
import argparse
import concurrent.futures
import hashlib
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
E2E_ONDRIK = os.path.join(ROOT, "tests", "e2e", "ondrik")

# The named input file is read in blocks of this size; the fact writer writes in blocks of the
# same size. Tokens and ends of input placed around its multiples meet both block edges.
BLOCK = 64 * 1024
# Inputs are kept below this size so that runs stay short and memory small.
MAX_INPUT = 8 << 20
BOUNDARY_SHIFTS = (-65, -64, -63, -2, -1, 0, 1, 2, 63, 64)

PUNCT = [b"(", b")", b"[", b"]", b",", b".", b":", b"'", b'"', b"%", b"/*", b"*/", b"/", b"*",
         b"!", b"?", b"&", b"|", b"~", b"=", b"!=", b"=>", b"<=", b"<=>", b"<~>", b"~|", b"~&",
         b"$", b"$$", b"+", b"-", b">", b"<", b"@", b"^", b"#", b"{", b"}", b"\\", b"`", b";",
         b"-->", b":=", b"'\\'", b'"\\"', b"''", b'""']
WORDS = [b"fof", b"cnf", b"tff", b"thf", b"tcf", b"fot", b"include", b"axiom", b"hypothesis",
         b"conjecture", b"negated_conjecture", b"plain", b"lemma", b"theorem", b"definition",
         b"type", b"unknown", b"$true", b"$false", b"$o", b"$i", b"$tType", b"$int", b"$ite",
         b"$distinct", b"$$answer", b"X", b"Y", b"Z", b"X1", b"_", b"a", b"f", b"p", b"inference",
         b"file", b"'Axioms/GEO010+1.ax'", b"'Axioms/CSR003+3.ax'", b"[]", b"0", b"1.5", b"-3",
         b"1/2", b"1e10", b"007", b"123456789012345678901234567890"]

# Words a rename must leave alone for the input to stay well formed.
RESERVED_WORDS = {b"fof", b"cnf", b"tff", b"thf", b"tcf", b"fot", b"include", b"axiom",
                  b"hypothesis", b"conjecture", b"negated_conjecture", b"plain", b"lemma",
                  b"theorem", b"definition", b"assumption", b"corollary", b"type", b"unknown"}
TOKEN_RE = re.compile(rb"\s+|%[^\n]*|/\*.*?\*/|'(?:[^'\\]|\\.)*'|\"(?:[^\"\\]|\\.)*\""
                      rb"|[A-Za-z0-9_$]+|\S", re.S)
IDENT_RE = re.compile(rb"(?<![A-Za-z0-9_$'])[a-z][A-Za-z0-9_]*(?![A-Za-z0-9_'(])")
FUNCTOR_RE = re.compile(rb"(?<![A-Za-z0-9_$'])[a-z][A-Za-z0-9_]*(?=\()")
STATEMENT_END = re.compile(rb"\)\s*\.")


# ------------------------------------------------------------------------------------------
# Generated seeds: valid problems with the constructs the readers and the fact writer handle.

def gen_term(rng, depth, names):
    if depth <= 0 or rng.random() < 0.3:
        r = rng.random()
        if r < 0.45:
            return rng.choice(names["vars"])
        if r < 0.8:
            return rng.choice(names["consts"])
        if r < 0.9:
            return rng.choice([b"'a b'", b"'\\\\'", b"\"obj\"", b"'A'", b"'f'"])
        return rng.choice([b"0", b"1", b"42", b"007", b"2147483647"])
    f, arity = rng.choice(names["funcs"])
    return f + b"(" + b",".join(gen_term(rng, depth - 1, names) for _ in range(arity)) + b")"


def gen_atom(rng, names):
    r = rng.random()
    if r < 0.25:
        return gen_term(rng, 3, names) + rng.choice([b" = ", b"=", b" != "]) + gen_term(rng, 3, names)
    if r < 0.3:
        return rng.choice([b"$true", b"$false"])
    p, arity = rng.choice(names["preds"])
    if arity == 0:
        return p
    return p + b"(" + b",".join(gen_term(rng, 3, names) for _ in range(arity)) + b")"


def gen_formula(rng, depth, names):
    if depth <= 0 or rng.random() < 0.3:
        return gen_atom(rng, names)
    r = rng.random()
    if r < 0.15:
        return b"~ " + gen_formula(rng, depth - 1, names)
    if r < 0.35:
        q = rng.choice([b"!", b"?"])
        vs = rng.sample(names["vars"], rng.randint(1, 3))
        return q + b" [" + b",".join(vs) + b"] : " + gen_formula(rng, depth - 1, names)
    if r < 0.45:
        return b"( " + gen_formula(rng, depth - 1, names) + b" )"
    op = rng.choice([b" & ", b" | ", b" => ", b" <= ", b" <=> ", b" <~> ", b" ~| ", b" ~& "])
    return b"(" + gen_formula(rng, depth - 1, names) + op + gen_formula(rng, depth - 1, names) + b")"


def gen_problem(rng, size):
    long_name = b"f" + b"x" * rng.choice([10, 100, 1000, 70000])
    names = {
        "vars": [b"X", b"Y", b"Z", b"X1", b"Y2", b"Var_3", b"W" * 40],
        "consts": [b"a", b"b", b"c", b"c0", b"sk_1", b"'with space'", b"a" * 300],
        "funcs": [(b"f", 1), (b"g", 2), (b"h", 3), (b"k", 5), (long_name, 1),
                  (b"'quoted fn'", 2)],
        "preds": [(b"p", 1), (b"q", 2), (b"r", 0), (b"s", 3), (b"'pq'", 1)],
    }
    out = [b"% generated problem\n"]
    n, total = 0, 0
    while total < size:
        n += 1
        kind = rng.random()
        role = rng.choice([b"axiom", b"hypothesis", b"axiom", b"conjecture", b"negated_conjecture",
                           b"lemma", b"definition", b"plain"])
        name = rng.choice([b"ax%d" % n, b'"name %d"' % n, b"%d" % n, b"n_%d" % n])
        if kind < 0.4:
            lits = []
            for _ in range(rng.randint(1, 6)):
                lit = gen_atom(rng, names)
                if rng.random() < 0.3 and b"!=" not in lit:
                    lit = b"~" + lit
                lits.append(lit)
            body = b" | ".join(lits)
            if rng.random() < 0.97:  # a clause is read in brackets only
                body = b"(" + body + b")"
            role = rng.choice([b"axiom", b"hypothesis", b"negated_conjecture", b"plain"])
            stmt = b"cnf(" + name + b", " + role + b", " + body + b")."
        elif kind < 0.97:
            stmt = b"fof(" + name + b", " + role + b", " + gen_formula(rng, 4, names) + b")."
        else:
            stmt = b"% comment line " + b"c" * rng.randint(0, 200)
        sep = rng.choice([b"\n", b"\n\n", b" ", b"\n/* block */\n", b"\n% c\n", b"\t\n"])
        out.append(stmt + sep)
        total += len(stmt) + len(sep)
    return b"".join(out)


# ------------------------------------------------------------------------------------------
# Mutations. Each takes the input bytes and the random generator and returns new bytes.

def long_token(rng, length):
    kind = rng.randrange(7)
    if kind == 0:
        return b"l" + bytes(rng.choice(b"abcxyz_09") for _ in range(64)) * (length // 64 + 1)
    body = b"q" * max(length - 2, 0)
    if kind == 1:
        return b"'" + body + b"'"
    if kind == 2:
        return b'"' + body + b'"'
    if kind == 3:
        return b"%" + body + b"\n"
    if kind == 4:
        return b"/*" + body + b"*/"
    if kind == 5:
        return b"1" + b"0" * length
    return b"V" + b"v" * length


def at_token_edge(data, rng):
    """A random position between two tokens (or the end), found near a random offset."""
    if not data:
        return 0
    p = rng.randrange(len(data) + 1)
    while p < len(data) and (data[p:p + 1].isalnum() or data[p:p + 1] in b"_$"):
        p += 1
    return p


def m_flip(data, rng):
    if not data:
        return bytes([rng.randrange(256)])
    p = rng.randrange(len(data))
    return data[:p] + bytes([data[p] ^ (1 << rng.randrange(8))]) + data[p + 1:]


def m_punct(data, rng):
    p = rng.randrange(len(data) + 1)
    return data[:p] + rng.choice(PUNCT) + data[p:]


def m_word(data, rng):
    p = at_token_edge(data, rng)
    return data[:p] + rng.choice([b" ", b""]) + rng.choice(WORDS) + rng.choice([b" ", b""]) + data[p:]


def m_truncate(data, rng):
    return data[:rng.randrange(len(data) + 1)]


def m_lines(data, rng):
    lines = data.split(b"\n")
    a, b = rng.randrange(len(lines)), rng.randrange(len(lines))
    op = rng.randrange(3)
    if op == 0:
        lines.insert(a, lines[b])
    elif op == 1:
        del lines[a]
    else:
        lines[a], lines[b] = lines[b], lines[a]
    return b"\n".join(lines)


def m_tokens(data, rng):
    toks = TOKEN_RE.findall(data[:300000]) or [b" "]
    rest = data[sum(map(len, toks)):] if len(data) > 300000 else b""
    i, j = rng.randrange(len(toks)), rng.randrange(len(toks))
    op = rng.randrange(3)
    if op == 0:
        del toks[i]
    elif op == 1:
        toks.insert(i, toks[j])
    else:
        toks[i], toks[j] = toks[j], toks[i]
    return b"".join(toks) + rest


def m_long_token(data, rng):
    length = rng.choice([BLOCK - 1, BLOCK, BLOCK + 1, 70000, 2 * BLOCK + 5, 200000, 1000, 4096])
    p = at_token_edge(data, rng)
    return data[:p] + b" " + long_token(rng, length) + b" " + data[p:]


def m_rename_long(data, rng):
    """Renames every occurrence of one name to a long one: the input stays as valid as it was."""
    found = (FUNCTOR_RE if rng.random() < 0.5 else IDENT_RE).findall(data[:200000])
    found = [f for f in found if f not in RESERVED_WORDS]
    if not found:
        return m_long_token(data, rng)
    old = rng.choice(found)
    length = rng.choice([60, 64, 65, 255, 256, 4096, BLOCK - 1, BLOCK + 3, 100000])
    pattern = rb"(?<![A-Za-z0-9_$'])" + re.escape(old) + rb"(?![A-Za-z0-9_])"
    count = len(re.findall(pattern, data))
    length = min(length, (4 << 20) // max(count, 1))  # the input grows by 4 MB at most
    new = old + b"_" + b"n" * max(length - len(old) - 1, 0)
    return re.sub(pattern, new, data)


def m_boundary(data, rng):
    """Pads the input so that one of its tokens (or the input itself) ends exactly around a
    multiple of the block size: the padding is white space or a comment put between tokens."""
    target = rng.randint(1, 3) * BLOCK + rng.choice(BOUNDARY_SHIFTS)
    if rng.random() < 0.2:
        end = len(data)
    else:
        ends = [m.end() for m in TOKEN_RE.finditer(data[:target + 1])]
        if not ends:
            end = len(data)
        else:
            end = rng.choice(ends[-50:] if len(data) >= target else ends)
    pad_len = target - end
    if pad_len < 0:
        return data[:target]
    starts = [m.end() for m in STATEMENT_END.finditer(data[:end])]
    p = rng.choice(starts) if starts and rng.random() < 0.7 else 0
    style = rng.randrange(4)
    if style == 0 or pad_len < 4:
        pad = bytes(rng.choice(b" \n\t") for _ in range(min(pad_len, 64))) * (pad_len // 64 + 1)
        pad = pad[:pad_len]
    elif style == 1:
        pad = b"\n%" + b"c" * (pad_len - 3) + b"\n"
    elif style == 2:
        pad = b"/*" + b"c" * (pad_len - 4) + b"*/"
    else:
        pad = (b"\n" * pad_len)
    return data[:p] + pad + data[p:]


def m_white(data, rng):
    op = rng.randrange(5)
    if op == 0:
        return data.replace(b"\n", b"\r\n")
    if op == 1:
        return data.replace(b" ", b"\t")
    if op == 2:
        p = at_token_edge(data, rng)
        return data[:p] + rng.choice([b"\r", b"\f", b"\v", b"\r\n", b"\t\t", b" " * 70000]) + data[p:]
    if op == 3:
        return data.replace(b"\n", b"")
    return re.sub(rb"([(),\[\]])", lambda m: m.group(1) + b" \n ", data[:300000]) + data[300000:]


def m_odd_bytes(data, rng):
    p = rng.randrange(len(data) + 1)
    ins = rng.choice([b"\x00", b"\x00" * 100, b"\xff", b"\x80", b"\xc3\xa9", b"\xe2\x88\x80",
                      b"\xef\xbb\xbf", bytes([rng.randrange(128, 256)]), b"\x01", b"\x7f", b"\x1b"])
    if rng.random() < 0.3:
        p = 0
    return data[:p] + ins + data[p:]


def m_nesting(data, rng):
    # A term nested n deep prints n subterms of up to n symbols each: the output grows as n*n.
    depth = rng.choice([10, 100, 1000, 3000, 20000])
    kind = rng.randrange(6)
    if kind == 0:
        depth = min(depth, 3000)
        body = b"f(" * depth + b"a" + b")" * depth
        stmt = b"fof(deep, axiom, p(" + body + b"))."
    elif kind == 1:
        stmt = b"fof(deep, axiom, " + b"(" * depth + b"p" + b")" * depth + b")."
    elif kind == 2:
        stmt = b"fof(deep, axiom, " + b"~ " * depth + b"p)."
    elif kind == 3:
        stmt = b"fof(deep, axiom, " + b"! [X] : " * min(depth, 20000) + b"p(X))."
    elif kind == 4:
        stmt = b"fof(wide, axiom, p(f(" + b",".join([b"X"] * depth) + b")))."
    else:
        stmt = b"cnf(wide, axiom, (" + b" | ".join(b"p%d(X)" % (i % 50) for i in range(depth)) + b"))."
    if rng.random() < 0.2:
        stmt = stmt[:rng.randrange(len(stmt))]
    p = rng.choice([m.end() for m in STATEMENT_END.finditer(data[:200000])] or [len(data)])
    return data[:p] + b"\n" + stmt + b"\n" + data[p:]


def m_splice(data, rng, other):
    a, b = sorted(rng.randrange(len(other) + 1) for _ in range(2))
    p = rng.randrange(len(data) + 1)
    return data[:p] + other[a:b] + data[p:]


def m_statements(data, rng):
    ends = [m.end() for m in STATEMENT_END.finditer(data)]
    if len(ends) < 2:
        return m_lines(data, rng)
    i = rng.randrange(len(ends) - 1)
    stmt = data[ends[i]:ends[i + 1]]
    p = rng.choice(ends)
    return data[:p] + stmt * rng.choice([1, 2, 50]) + data[p:]


def m_whole(data, rng):
    return rng.choice([b"", b" ", b"\n", b" \t\r\n" * 20000, b"% only a comment", b"%\n" * 5,
                       b"/* only a comment */", b"/* open comment", b"% " + b"c" * 70000,
                       b"\n" * (BLOCK + 1), b"fof", b"fof(", b"cnf(a,axiom,p).", b"'", b'"',
                       b"fof(a,axiom,p)", b"include('Axioms/CSR003+3.ax').", b"\x00"])


def m_similar_names(data, rng):
    """Inserts statements over names of many lengths that share long prefixes and differ only in
    their last characters, so that names compared or hashed a word at a time meet every length
    and every position of the first difference."""
    prefix = bytes(rng.choice(b"abcdefgh") for _ in range(rng.randint(0, 40)))
    names = []
    for _ in range(rng.randint(2, 30)):
        n = rng.randint(0, 33)
        names.append(b"s" + prefix[:n] + bytes(rng.choice(b"xyz_0") for _ in range(rng.randint(0, 3))))
    stmts = []
    for i in range(rng.randint(1, 20)):
        f, g, c = rng.choice(names), rng.choice(names), rng.choice(names)
        quoted = rng.choice([b"", b"'"])
        stmt_quote = rng.choice([b"", b'"'])
        stmts.append(b"fof(%s%s%s, axiom, p%s(g%s(X, c%s), %s%s%s)).\n" % (
            stmt_quote, rng.choice(names), stmt_quote, f, g, c, quoted, rng.choice(names), quoted))
    p = rng.choice([m.end() for m in STATEMENT_END.finditer(data[:200000])] or [len(data)])
    return data[:p] + b"\n" + b"".join(stmts) + data[p:]


MUTATORS = [m_similar_names, m_flip, m_punct, m_word, m_truncate, m_lines, m_tokens, m_long_token, m_rename_long,
            m_boundary, m_boundary, m_white, m_odd_bytes, m_nesting, m_statements, m_rename_long]


def m_comment_between(data, rng):
    """Puts a comment or white space after a comma or an opening bracket: the input stays as
    valid as it was (unless that was in a comment or a quoted text)."""
    p = rng.randrange(len(data) + 1)
    m = re.compile(rb"[,(]").search(data, p)
    p = m.end() if m else len(data)
    return data[:p] + rng.choice([b"/* c */", b"/**/", b"/* % */", b"\n% c\n", b"\n%\n", b"\t",
                                  b"\r\n", b"\n" * 70, b" " * 63, b"/*" + b"*" * 70 + b"/"]) + data[p:]


def m_valid_nesting(data, rng):
    """Adds one deep but well-formed statement."""
    depth = rng.choice([2, 16, 63, 64, 65, 500, 3000])
    kind = rng.randrange(3)
    if kind == 0:
        stmt = b"fof(deep, axiom, deep_p(" + b"deep_f(" * depth + b"X" + b")" * depth + b"))."
    elif kind == 1:
        stmt = b"fof(deep, axiom, ! [X] : " + b"(" * depth + b"deep_p(X)" + b")" * depth + b")."
    else:
        stmt = b"cnf(wide, axiom, (" + b" | ".join(b"wide_p%d(X%d)" % (i % 70, i % 9)
                                                  for i in range(depth)) + b"))."
    p = rng.choice([m.end() for m in STATEMENT_END.finditer(data[:200000])] or [len(data)])
    return data[:p] + b"\n" + stmt + b"\n" + data[p:]


def m_many_symbols(data, rng):
    """Adds statements over thousands of new names of every length up to 40, so that the
    symbol table and the name table grow several times while the input is read."""
    count = rng.choice([100, 1000, 5000, 40000])
    stem = rng.choice([b"", b"sym", b"a_rather_long_common_stem_of_names_"])
    stmts = []
    for i in range(0, count, 8):
        args = b",".join(b"c%s%d%s" % (stem, i + j, b"z" * ((i + j) % 41)) for j in range(8))
        stmts.append(b"fof(m%d, axiom, q%s%d(f%s%d(%s), X)).\n" % (i, stem, i % 997, stem, i, args))
    p = rng.choice([m.end() for m in STATEMENT_END.finditer(data[:200000])] or [len(data)])
    return data[:p] + b"\n" + b"".join(stmts) + data[p:]


def m_many_vars(data, rng):
    """Adds a statement with many variables, so that variables past X9, X99 are printed."""
    count = rng.choice([9, 10, 11, 99, 100, 101, 300])
    vs = [b"V%d" % i for i in range(count)]
    body = b"mv(" + b",".join(b"mf(%s,%s)" % (vs[i], vs[(i * 7) % count]) for i in range(count)) + b")"
    stmt = b"fof(vars, axiom, ! [" + b",".join(vs) + b"] : " + body + b")."
    p = rng.choice([m.end() for m in STATEMENT_END.finditer(data[:200000])] or [len(data)])
    return data[:p] + b"\n" + stmt + b"\n" + data[p:]


# Mutations that keep a well-formed input well formed, so that its facts are written and
# compared too, not only the first error.
VALID_MUTATORS = [m_boundary, m_boundary, m_rename_long, m_similar_names, m_statements,
                  m_comment_between, m_valid_nesting, m_many_symbols, m_many_vars]


def cut_statements(data, rng, limit):
    """A slice of whole statements of a big seed, at most about `limit` bytes."""
    if len(data) <= limit:
        return data
    start = rng.randrange(len(data) - limit)
    m = STATEMENT_END.search(data, start)
    start = m.end() if m else 0
    end = start + rng.randint(limit // 10, limit)
    m = STATEMENT_END.search(data, end)
    return data[start:m.end() if m else len(data)]


def mutate(data, rng, seeds):
    r = rng.random()
    if r < 0.03:
        return m_whole(data, rng)
    if r < 0.08:
        return data  # an unmutated seed, read in a mode that may not have been tried
    if r < 0.4:
        for _ in range(rng.choice([1, 1, 2, 3])):
            data = rng.choice(VALID_MUTATORS)(data, rng)
            data = data[:MAX_INPUT]
        return data
    for _ in range(rng.choice([1, 1, 1, 2, 2, 3, 5])):
        if rng.random() < 0.06:
            data = m_splice(data, rng, rng.choice(seeds)[1])
        else:
            data = rng.choice(MUTATORS)(data, rng)
        if len(data) > MAX_INPUT:
            data = data[:MAX_INPUT]
    return data


# ------------------------------------------------------------------------------------------
# Running both programs.

# Of an output only this much is kept (for the report); the whole is compared by its digest.
KEEP_OUTPUT = 1 << 20


class Outcome:
    def __init__(self, rc, out, out_digest, out_len, err, timed_out):
        self.rc, self.out, self.err, self.timed_out = rc, out, err, timed_out
        self.out_digest, self.out_len = out_digest, out_len


def read_output(f):
    """The first KEEP_OUTPUT bytes of the file, the digest and the length of all of it."""
    f.seek(0)
    digest, kept, total = hashlib.sha256(), b"", 0
    while True:
        chunk = f.read(1 << 20)
        if not chunk:
            return kept, digest.hexdigest(), total
        digest.update(chunk)
        if len(kept) < KEEP_OUTPUT:
            kept += chunk[:KEEP_OUTPUT - len(kept)]
        total += len(chunk)


def run_one(binary, args, cwd, env, timeout, stdin_path=None, pieces=None, out_pipe=False,
            out_full=False, memory_limit=None):
    """Runs `binary` with `args` in `cwd`. Standard input is /dev/null, the file `stdin_path`,
    or, with `pieces` (list of (bytes, pause seconds)), a pipe written piece by piece. Standard
    output goes to a file, with `out_pipe` to a pipe read in small pieces, with `out_full` to
    /dev/full (every write fails). `memory_limit` (bytes) limits the program's address space."""
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (memory_limit, memory_limit))

    stdin = subprocess.DEVNULL
    fin = None
    if pieces is not None:
        stdin = subprocess.PIPE
    elif stdin_path is not None:
        fin = open(stdin_path, "rb")
        stdin = fin
    with tempfile.TemporaryFile(dir=cwd) as fout, tempfile.TemporaryFile(dir=cwd) as ferr:
        stdout = subprocess.PIPE if out_pipe else fout
        if out_full:
            stdout = open("/dev/full", "wb")
        proc = subprocess.Popen([binary] + args, cwd=cwd, env=env, stdin=stdin, stdout=stdout,
                                stderr=ferr, preexec_fn=limit if memory_limit else None)
        if out_full:
            stdout.close()
        writer = reader = None
        if out_pipe:
            def drain():
                while True:
                    chunk = proc.stdout.read(4093)
                    if not chunk:
                        break
                    fout.write(chunk)
            reader = threading.Thread(target=drain)
            reader.start()
        if pieces is not None:
            def feed():
                try:
                    for chunk, pause in pieces:
                        proc.stdin.write(chunk)
                        proc.stdin.flush()
                        if pause:
                            time.sleep(pause)
                except (BrokenPipeError, OSError):
                    pass
                finally:
                    try:
                        proc.stdin.close()
                    except OSError:
                        pass
            writer = threading.Thread(target=feed)
            writer.start()
        timed_out = False
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            timed_out = True
        if writer:
            writer.join()
        if reader:
            reader.join()
            proc.stdout.close()
        if fin:
            fin.close()
        out, out_digest, out_len = read_output(fout)
        err, _, _ = read_output(ferr)
    return Outcome(proc.returncode, out, out_digest, out_len,
                   err.replace(binary.encode(), b"BIN"), timed_out)


SANITIZER = re.compile(rb"ERROR: (Address|Leak)Sanitizer|runtime error:|AddressSanitizer")


def compare(ref, new):
    """The reason the two outcomes make a finding, or None."""
    if ref.timed_out or ref.rc < 0:
        return None  # the reference itself hangs or crashes here
    if SANITIZER.search(new.err):
        line = next((l for l in new.err.split(b"\n") if SANITIZER.search(l)), b"")
        both = " (the reference's too)" if SANITIZER.search(ref.err) else ""
        return "sanitizer%s: %s" % (both, line.decode(errors="replace").strip()[:200])
    if new.timed_out:
        return "new build timed out"
    if new.rc < 0:
        return "new build killed by signal %d" % -new.rc
    if ref.rc != new.rc:
        return "exit status ref %d new %d" % (ref.rc, new.rc)
    if ref.err != new.err:
        return "stderr differs: ref %r new %r" % (ref.err[:120], new.err[:120])
    if ref.out_digest != new.out_digest:
        i = next((k for k in range(min(len(ref.out), len(new.out))) if ref.out[k] != new.out[k]),
                 min(len(ref.out), len(new.out)))
        return "stdout differs at byte %d (lengths ref %d new %d): ref %r new %r" % (
            i, ref.out_len, new.out_len, ref.out[max(i - 30, 0):i + 40],
            new.out[max(i - 30, 0):i + 40])
    return None


def make_pieces(data, rng):
    pieces, p = [], 0
    while p < len(data):
        n = rng.choice([1, 2, 7, 63, 64, 65, 512, 4095, 4096, 4097, BLOCK - 1, BLOCK, BLOCK + 1])
        pause = rng.choice([0, 0, 0, 0.0005, 0.002]) if len(pieces) < 400 else 0
        pieces.append((data[p:p + n], pause))
        p += n
    return pieces


def run_case(opts, env, work, files, mode, rng):
    """Runs both builds on `files` (list of (name, bytes)) in `mode` and returns (reason,
    ref outcome, new outcome, args)."""
    for name, content in files:
        with open(os.path.join(work, name), "wb") as f:
            f.write(content)
    names = [n for n, _ in files]
    stdin_path, pieces, args = None, None, names
    if mode == "stdin":
        stdin_path, args = os.path.join(work, names[0]), []
    elif mode == "dash":
        stdin_path, args = os.path.join(work, names[0]), ["-"]
    elif mode == "pipe":
        pieces, args = make_pieces(files[0][1], rng), []
    elif mode == "verbose":
        args = ["-v"] + names
    elif mode == "output":
        args = ["-o", "facts.out"] + names
    memory_limit = None
    if mode == "memory":
        memory_limit = opts.memory_limit or rng.choice([6, 8, 10, 12, 14, 16, 20, 24, 32, 48]) << 20
        args = ["MEMORY_LIMIT=%d" % memory_limit] + names
    outcomes = []
    for binary in (opts.ref, opts.new):
        o = run_one(binary, [a for a in args if not a.startswith("MEMORY_LIMIT")], work, env,
                    opts.timeout, stdin_path, pieces, out_pipe=(mode == "outpipe"),
                    out_full=(mode == "full"), memory_limit=memory_limit)
        if mode == "output":
            # The facts go to the file: its content is compared as standard output is.
            path = os.path.join(work, "facts.out")
            if os.path.exists(path):
                with open(path, "rb") as f:
                    kept, o.out_digest, o.out_len = read_output(f)
                o.out += b"\n--- facts.out ---\n" + kept
                os.unlink(path)
            else:
                o.out_digest = "no output file"
        outcomes.append(o)
    ref, new = outcomes
    if mode == "memory":
        # The two builds use memory differently: only a crash of the new one counts, where the
        # reference ends by a message or normally.
        crashed = new.rc < 0 or new.rc == 134 or b"terminate called" in new.err
        ref_crashed = ref.rc < 0 or ref.rc == 134 or b"terminate called" in ref.err
        reason = None
        if crashed and not ref_crashed:
            reason = "new build crashed under a memory limit (exit %d): %r" % (new.rc, new.err[:120])
        return reason, ref, new, args
    return compare(ref, new), ref, new, args


def save_finding(out_dir, files, mode, args, reason, ref, new, lock, counter):
    with lock:
        counter[0] += 1
        n = counter[0]
    d = os.path.join(out_dir, "%04d-%s" % (n, mode))
    os.makedirs(d, exist_ok=True)
    for name, content in files:
        with open(os.path.join(d, name), "wb") as f:
            f.write(content)
    with open(os.path.join(d, "REASON"), "w") as f:
        f.write(reason + "\n")
    with open(os.path.join(d, "MODE"), "w") as f:
        f.write(mode + "\n" + "\n".join(args) + "\n")
    for tag, o in (("ref", ref), ("new", new)):
        with open(os.path.join(d, tag + ".out"), "wb") as f:
            f.write(o.out)
        with open(os.path.join(d, tag + ".err"), "wb") as f:
            f.write(o.err + b"\nexit %d%s\n" % (o.rc, b" (timed out)" if o.timed_out else b""))
    with lock, open(os.path.join(out_dir, "FINDINGS.txt"), "a") as f:
        f.write("%s: %s\n" % (d, reason))
    return d


def load_seeds(paths, rng, generated):
    seeds = []
    for path in paths:
        for dirpath, _, names in os.walk(path) if os.path.isdir(path) else [("", None, [path])]:
            for name in sorted(names):
                full = os.path.join(dirpath, name)
                if name in ("README.md", "cmd", "exact", "stdout", "stderr", "exit", "env"):
                    continue
                with open(full, "rb") as f:
                    seeds.append((full, f.read()))
    for i in range(generated):
        seeds.append(("generated-%d" % i, gen_problem(rng, rng.choice([200, 2000, 20000, 150000]))))
    return seeds


def child_env(opts):
    env = dict(os.environ)
    if opts.tptp:
        env["TPTP"] = opts.tptp
    else:
        env.pop("TPTP", None)
    # ondrik leaves no unreachable memory, not even at a fatal exit: leak reports stay on.
    return env


def fuzz(opts):
    rng = random.Random(opts.seed)
    seeds = load_seeds(opts.seeds, rng, opts.generated)
    print("%d seeds" % len(seeds), flush=True)
    env = child_env(opts)
    os.makedirs(opts.out, exist_ok=True)
    lock = threading.Lock()
    counter = [len([d for d in os.listdir(opts.out) if d[:4].isdigit()])]
    stats = {"runs": 0, "findings": 0, "ref_crash": 0}
    kinds = {}
    exits = {}  # exit statuses of the reference: how many inputs got past the readers
    deadline = [time.time() + opts.budget]

    def stop(signum, frame):  # ends the runs early, the summary still printed
        deadline[0] = 0

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    def worker(wid):
        wrng = random.Random("%s-%d" % (opts.seed, wid))
        work = tempfile.mkdtemp(prefix="fuzz-ondrik-")
        try:
            while time.time() < deadline[0]:
                name, data = wrng.choice(seeds)
                data = cut_statements(data, wrng, opts.max_bytes if wrng.random() < 0.9 else 4 << 20)
                data = mutate(data, wrng, seeds)
                modes = ["file", "file", "file", "stdin", "pipe", "dash", "two", "output",
                         "outpipe", "verbose", "full"]
                mode = wrng.choice(modes + ["memory"] * 2 if opts.memory else modes)
                files = [("input.p", data)]
                if mode == "two":
                    other = cut_statements(wrng.choice(seeds)[1], wrng, opts.max_bytes)
                    files.append(("second.p", mutate(other, wrng, seeds)))
                reason, ref, new, args = run_case(opts, env, work, files, mode, wrng)
                with lock:
                    stats["runs"] += 1
                    exits[ref.rc] = exits.get(ref.rc, 0) + 1
                    if ref.rc < 0 or ref.timed_out:
                        stats["ref_crash"] += 1
                if reason is None:
                    continue
                # Keep at most three inputs per kind of difference (its first words).
                kind = re.sub(r"\d+", "N", reason[:60])
                with lock:
                    kinds[kind] = kinds.get(kind, 0) + 1
                    keep = kinds[kind] <= 3
                    stats["findings"] += 1
                if keep:
                    d = save_finding(opts.out, files, mode, args, reason, ref, new, lock, counter)
                    print("FINDING %s (seed %s): %s" % (d, name, reason), flush=True)
        finally:
            shutil.rmtree(work, ignore_errors=True)

    with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        for f in [pool.submit(worker, w) for w in range(opts.jobs)]:
            f.result()
    print("%d runs, %d findings (%d kinds), %d runs where the reference crashed or hung" % (
        stats["runs"], stats["findings"], len(kinds), stats["ref_crash"]))
    print("exit statuses of the reference: " +
          ", ".join("%d: %d" % (k, v) for k, v in sorted(exits.items())))
    for k, v in sorted(kinds.items()):
        print("  %5d  %s" % (v, k))
    return 1 if stats["findings"] else 0


# The statement whose tokens the sweep moves across the block edges: every kind of token the
# scanner reads (names, variables, quoted texts, numbers, operators of one to three characters,
# comments, white space runs, a line end of two characters).
SWEEP_STATEMENT = (b"fof(a1, axiom, ! [Xv,Y] : (pp(Xv, 'qq x', \"dq\", 123, f(Y)) <=> ~ ppp(lident))"
                   b" & (Y = Xv | Y != f(Xv)) & (pq(Y) => $true)).\r\n% tail comment\n"
                   b"/* block */   cnf(c2, axiom, (p3(X) | ~ p3(f(X)))).% a\0b\n")
# Statements with an error, so that the message (position, the tokens just read) is made with
# the error's token at every offset near the edges.
SWEEP_ERRORS = (b"fof(e1, axiom, p(abc\0d)).\n", b"fof(e2, axiom, p('quoted' @ X)).\n",
                b"fof(e3, axiom, p(\"unterminated)).\n", b"fof(e4, axiom, p(X) <=> \xc3\xa9).\n")


def sweep(opts):
    """Runs both builds on inputs where each token of SWEEP_STATEMENT, in turn, ends at every
    offset near the first two block edges, and on inputs ending there; returns the number of
    differences (each one saved as a finding)."""
    env = child_env(opts)
    os.makedirs(opts.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="fuzz-ondrik-sweep-")
    lock, counter = threading.Lock(), [0]
    rng = random.Random(0)
    cases, found = 0, 0
    plan = [(SWEEP_STATEMENT, end) for end in
            [m.end() for m in TOKEN_RE.finditer(SWEEP_STATEMENT)] + [len(SWEEP_STATEMENT) + 1]]
    plan += [(stmt, m.end()) for stmt in SWEEP_ERRORS for m in TOKEN_RE.finditer(stmt)]
    for edge in (BLOCK, 2 * BLOCK):
        # Just inside and outside the 64-character look-ahead of the edge, and at the edge.
        for shift in list(range(-66, -59)) + list(range(-3, 4)) + list(range(60, 67)):
            target = edge + shift
            for k, (stmt, end) in enumerate(plan):
                if end > len(stmt):
                    data = stmt * (target // len(stmt) + 1)
                    data = data[:target - 1] + b"\n"  # the input itself ends at the target
                else:
                    pad = target - end
                    style = (shift + k) % 3
                    if style == 0:
                        data = b"%" + b"p" * (pad - 2) + b"\n" + stmt
                    elif style == 1:
                        data = b" " * pad + stmt
                    else:
                        # Copies of the well-formed statement, so that the error comes late.
                        data = SWEEP_STATEMENT * (pad // len(SWEEP_STATEMENT))
                        data += b"\n" * (pad - len(data)) + stmt
                mode = "stdin" if (shift + k) % 4 == 0 else "file"
                files = [("input.p", data)]
                reason, ref, new, args = run_case(opts, env, work, files, mode, rng)
                cases += 1
                if reason:
                    found += 1
                    d = save_finding(opts.out, files, "sweep-" + mode, args, reason, ref, new,
                                     lock, counter)
                    print("FINDING %s: %s" % (d, reason), flush=True)
    shutil.rmtree(work, ignore_errors=True)
    print("sweep: %d cases, %d differences" % (cases, found), flush=True)
    return found


def minimise(opts):
    """Shrinks the first input file of a saved finding while the new build still differs from
    the reference the same way (same first words of the reason); writes `input.min.p`."""
    d = opts.minimise
    mode_lines = open(os.path.join(d, "MODE")).read().split("\n")
    mode = mode_lines[0]
    if mode == "memory":  # replayed under the limit of the finding
        opts.memory_limit = int(mode_lines[1].split("=")[1])
    files = []
    for name in ("input.p", "second.p"):
        if os.path.exists(os.path.join(d, name)):
            files.append((name, open(os.path.join(d, name), "rb").read()))
    want = re.sub(r"\d+", "N", open(os.path.join(d, "REASON")).read().split(":")[0])
    env = child_env(opts)
    work = tempfile.mkdtemp(prefix="fuzz-ondrik-min-")
    rng = random.Random(1)

    def still(data):
        reason, _, _, _ = run_case(opts, env, work, [("input.p", data)] + files[1:],
                                   "file" if mode == "pipe" else mode, rng)
        return reason is not None and re.sub(r"\d+", "N", reason.split(":")[0]) == want

    data = files[0][1]
    if not still(data):
        print("the finding does not show again in mode %s" % mode)
        return 1
    for unit in (b"\n", None):
        parts = data.split(b"\n") if unit else [data[i:i + 1] for i in range(len(data))]
        if unit is None and len(parts) > 20000:
            break
        chunk = max(len(parts) // 2, 1)
        while chunk >= 1:
            i, changed = 0, False
            while i < len(parts):
                trial = parts[:i] + parts[i + chunk:]
                joined = (unit or b"").join(trial)
                if still(joined):
                    parts, changed = trial, True
                else:
                    i += chunk
            if not changed:
                chunk //= 2
        data = (unit or b"").join(parts)
        print("%s: %d bytes" % ("lines" if unit else "bytes", len(data)), flush=True)
    with open(os.path.join(d, "input.min.p"), "wb") as f:
        f.write(data)
    shutil.rmtree(work, ignore_errors=True)
    print("written %s" % os.path.join(d, "input.min.p"))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--ref", required=True, help="reference ondrik binary")
    ap.add_argument("--new", required=True, help="ondrik binary under test")
    ap.add_argument("--seeds", nargs="*", default=[E2E_ONDRIK],
                    help="files or folders of seed inputs (default: the e2e cases of ondrik)")
    ap.add_argument("--generated", type=int, default=40, help="number of generated seeds")
    ap.add_argument("--budget", type=float, default=300, help="seconds of fuzzing")
    ap.add_argument("--seed", default="1")
    ap.add_argument("--out", default="fuzz-ondrik-findings")
    ap.add_argument("--timeout", type=float, default=30)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--max-bytes", type=int, default=300000,
                    help="most seeds are cut to whole statements of about this size")
    ap.add_argument("--tptp", default=os.environ.get("TPTP"),
                    help="TPTP directory for include directives (default: $TPTP)")
    ap.add_argument("--minimise", help="a saved finding folder to shrink")
    ap.add_argument("--memory", action="store_true",
                    help="also run both under address space limits of 6 to 48 MB (not for "
                    "sanitizer builds) and report crashes of the new build alone")
    ap.add_argument("--sweep", action="store_true",
                    help="instead of fuzzing, move each kind of token across the block edges")
    opts = ap.parse_args()
    opts.ref, opts.new = os.path.abspath(opts.ref), os.path.abspath(opts.new)
    opts.memory_limit = None
    if opts.minimise:
        return minimise(opts)
    if opts.sweep:
        return 1 if sweep(opts) else 0
    return fuzz(opts)


if __name__ == "__main__":
    sys.exit(main())
