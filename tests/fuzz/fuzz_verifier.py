#!/usr/bin/env python3
"""Mutation fuzzer for the verifier: runs the program on mutated articles and mutated
intermediate files (.par for the Analyzer alone, .xml for the Checker pass alone) and reports
every run that ends by a signal, a sanitizer report, a time-out or an exit code the program
never gives. Not part of ctest: run it by hand on a sanitizer build.

Usage: fuzz_verifier.py BUILD_DIR [--iterations N] [--seed S] [--out DIR] [--timeout SEC]
The seeds are the verifier end-to-end cases with an article and the demo example.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
E2E = os.path.join(ROOT, "tests", "e2e")
FIXTURES = os.path.join(E2E, "fixtures")

# Exit codes the program gives: normal, errors, empty command line, overflow, assertion,
# internal error, container misuse, stream errors. 217 (a failure the platform detects: an
# exception nobody catches, memory exhausted) is reported as a finding.
GOOD_EXITS = {0, 1, 2, 97, 98, 99, 211, 213, 214, 215, 216, 218, 219, 255}

RESERVED = ("environ begin theorem for holds ; : , = ( ) [ ] { } & from identify thesis "
            "contradiction by registration definition notation ... proof now end @proof "
            "according equals with wrt section to when correctness if is otherwise ex define "
            "being over canceled or where non not cluster attr (# #) hence hereby then .= "
            "synonym antonym let take assume thus given suppose consider -> as qua be reserve "
            "set selector cases per scheme redefine reconsider case prefix the it struct "
            "exactly mode iff func pred implies st provided means of defpred deffunc such that "
            "aggregate and vocabularies notations definitions theorems schemes registrations "
            "constructors requirements symmetry reflexivity coherence existence uniqueness "
            "$1 $10 def sch in c= x y z Th1 Th2 A1 1 0 00 sethood").split()

TOKEN_RE = re.compile(rb"\s+|[A-Za-z_0-9']+|\S")


def tokens(data):
    return TOKEN_RE.findall(data)


def mutate_text(data, rng):
    toks = tokens(data) or [b" "]
    kind = rng.randrange(16)
    i = rng.randrange(len(toks))
    j = rng.randrange(len(toks))
    if kind == 0:
        del toks[i]
    elif kind == 1:
        toks.insert(i, toks[j])
    elif kind == 2:
        toks[i], toks[j] = toks[j], toks[i]
    elif kind == 3:
        toks.insert(i, b" " + rng.choice(RESERVED).encode() + b" ")
    elif kind == 4:
        return data[:rng.randrange(len(data) + 1)]
    elif kind == 5:
        lines = data.split(b"\n")
        a = rng.randrange(len(lines))
        op = rng.randrange(3)
        if op == 0:
            del lines[a]
        elif op == 1:
            lines.insert(a, lines[rng.randrange(len(lines))])
        else:
            b = rng.randrange(len(lines))
            lines[a], lines[b] = lines[b], lines[a]
        return b"\n".join(lines)
    elif kind == 6:
        depth = rng.choice([50, 200, 1000, 5000])
        opener, closer = rng.choice([(b"(", b")"), (b"[", b"]"), (b"{", b"}"),
                                     (b"not ", b""), (b"for x holds ", b""),
                                     (b"now ", b" end;"), (b"proof ", b" end;")])
        toks.insert(i, opener * depth + b"x" + closer * depth)
    elif kind == 7:
        toks.insert(i, rng.choice([b"99999999999999999999999", b"2147483648", b"4294967296",
                                   b"0000000000000000001", b"-1", b"65536",
                                   b"18446744073709551616"]))
    elif kind == 8:
        toks.insert(i, b"a" * rng.choice([80, 255, 256, 1000, 100000]))
    elif kind == 9:
        toks.insert(i, bytes(rng.randrange(128, 256) for _ in range(rng.randrange(1, 5))))
    elif kind == 10:
        toks.insert(i, bytes([rng.choice([0, 9, 13, 12, 27, 127])]))
    elif kind == 11:
        a, b = sorted((i, j))
        toks[a:a] = toks[a:b + 1]
    elif kind == 12:
        a, b = sorted((i, j))
        del toks[a:b + 1]
    elif kind == 13:
        toks.insert(i, rng.choice(RESERVED).encode() * rng.randrange(2, 30))
    elif kind == 14:
        data = bytearray(data)
        for _ in range(rng.randrange(1, 4)):
            if data:
                data[rng.randrange(len(data))] = rng.randrange(256)
        return bytes(data)
    else:
        toks.insert(i, b"\n" * rng.randrange(1, 3) + rng.choice(RESERVED).encode())
    return b"".join(toks)


def mutate_xml(data, rng):
    kind = rng.randrange(10)
    if kind < 3:
        # Change a number attribute value.
        nums = [m.span(1) for m in re.finditer(rb'="(-?\d+)"', data)]
        if nums:
            a, b = rng.choice(nums)
            new = rng.choice([b"0", b"-1", b"1", b"2", b"3", b"7", b"100", b"255", b"256",
                              b"65535", b"2147483647", b"2147483648", b"99999999999", b""])
            return data[:a] + new + data[b:]
    if kind == 3:
        # Change an attribute value's letter (kinds like "K", "R").
        vals = [m.span(1) for m in re.finditer(rb'="([A-Za-z]{1,2})"', data)]
        if vals:
            a, b = rng.choice(vals)
            return data[:a] + bytes([rng.choice(b"KRMVGLUOJQPSFZ@abcx")]) + data[b:]
    if kind in (4, 5, 6):
        # Delete, duplicate or move one element line.
        lines = data.split(b"\n")
        a = rng.randrange(len(lines))
        b = rng.randrange(len(lines))
        if kind == 4:
            del lines[a]
        elif kind == 5:
            lines.insert(a, lines[b])
        else:
            lines[a], lines[b] = lines[b], lines[a]
        return b"\n".join(lines)
    if kind == 7:
        tags = [m.span() for m in re.finditer(rb"<[^>]*>", data)]
        if tags:
            a, b = rng.choice(tags)
            c, d = rng.choice(tags)
            if rng.randrange(2):
                return data[:a] + data[b:]
            return data[:a] + data[c:d] + data[a:]
    if kind == 8:
        return data[:rng.randrange(len(data) + 1)]
    return mutate_text(data, rng)


class Seed:
    def __init__(self, name, article_path, environments, xml_envs, article_desc, base, env,
                 voc=None):
        self.voc = voc
        self.name = name
        self.article_path = article_path
        self.environments = environments
        self.xml_envs = xml_envs
        self.article_desc = article_desc
        self.base = base
        self.env = env


def find_seeds():
    seeds = []
    vdir = os.path.join(E2E, "verifier")
    for case in sorted(os.listdir(vdir)):
        cdir = os.path.join(vdir, case)
        cmd_file = os.path.join(cdir, "cmd")
        if not os.path.isfile(cmd_file):
            continue
        args = open(cmd_file).read().split("\n")
        words = [a for a in args if a and not a.startswith("-")]
        if len(words) < 1:
            continue
        base = words[0]
        env = words[1] if len(words) > 1 else base
        art = os.path.join(cdir, "input", base + ".qov")
        if not os.path.isfile(art) or os.path.getsize(art) == 0:
            continue
        envs = os.path.join(cdir, "environments")
        xenvs = os.path.join(cdir, "xml-environments")
        descs = [os.path.join(cdir, f) for f in os.listdir(cdir) if f.endswith(".article")]
        seeds.append(Seed(case, art, envs if os.path.isdir(envs) else None,
                          xenvs if os.path.isdir(xenvs) else None, descs, base, env))
    # The fuzzer's own seeds: tests/fuzz/seeds/<name>/<name>.qov with <name>.voc, in "tiny".
    sdir = os.path.join(ROOT, "tests", "fuzz", "seeds")
    for name in sorted(os.listdir(sdir)):
        seeds.append(Seed(name, os.path.join(sdir, name, name + ".qov"), None, None, [],
                          name, name, os.path.join(sdir, name, name + ".voc")))
    demo = os.path.join(ROOT, "examples", "verifier")
    seeds.append(Seed("demo", os.path.join(demo, "demo_membership.qov"), None, None, [],
                      "demo_membership", "demo_membership",
                      os.path.join(demo, "demo_membership.voc")))
    return seeds


def prepare(seed, build, template_dir):
    """Writes the seed's environment files into template_dir."""
    gen = os.path.join(build, "tests", "fixtures_gen")
    os.makedirs(template_dir, exist_ok=True)
    if seed.voc:
        subprocess.run([os.path.join(gen, "qov_fixture"), "tiny", template_dir],
                       check=True, stdout=subprocess.DEVNULL)
        for f in os.listdir(template_dir):
            if f.startswith("tiny."):
                os.rename(os.path.join(template_dir, f),
                          os.path.join(template_dir, seed.base + "." + f[5:]))
        subprocess.run([os.path.join(gen, "qov_write_fixtures"), seed.voc,
                        os.path.join(template_dir, seed.base)], check=True)
        shutil.copy(seed.article_path, template_dir)
        return
    cdir = os.path.dirname(os.path.dirname(seed.article_path))
    shutil.copytree(os.path.join(cdir, "input"), template_dir, dirs_exist_ok=True)
    if seed.environments:
        for d in os.listdir(seed.environments):
            subprocess.run([os.path.join(gen, "qov_write_fixtures"),
                            os.path.join(seed.environments, d),
                            os.path.join(template_dir, d)], check=True)
    # Cases of the Parser pass alone get the environment "tiny", so that the later passes run.
    xml_envs = {seed.env: "tiny"}
    if seed.xml_envs:
        for d in os.listdir(seed.xml_envs):
            xml_envs[d] = open(os.path.join(seed.xml_envs, d)).readline().strip()
    if not seed.article_desc:
        for d, fixture in xml_envs.items():
            tmp = tempfile.mkdtemp()
            subprocess.run([os.path.join(gen, "qov_fixture"), fixture, tmp], check=True,
                           stdout=subprocess.DEVNULL)
            for f in os.listdir(tmp):
                shutil.move(os.path.join(tmp, f),
                            os.path.join(template_dir, d + f[len(fixture):]))
            shutil.rmtree(tmp)
    for desc in seed.article_desc:
        subprocess.run([os.path.join(gen, "qov_write_article"), desc,
                        os.path.join(template_dir, os.path.basename(desc)[:-8])], check=True)


EXITS = {}
LAST_EXIT = [0]
INTERNAL = {}


def run(binary, args, cwd, timeout):
    verdict, err = run_once(binary, args, cwd, timeout, True)
    if verdict == "sanitizer" and b"LeakSanitizer" in err and b"ERROR: AddressSanitizer" not in err:
        # A run that ends by a run-time error leaves the objects of the operation it cut short:
        # leaks count only when the run ended normally.
        again, err2 = run_once(binary, args, cwd, timeout, False)
        if again is None and LAST_EXIT[0] not in (0, 1, 2):
            return None, err2
    return verdict, err


def run_once(binary, args, cwd, timeout, leaks):
    env = dict(os.environ)
    env["QOVFILES"] = os.path.join(FIXTURES, "verifier-lib")
    env["ASAN_OPTIONS"] = "detect_leaks=%d:abort_on_error=0:exitcode=223" % (1 if leaks else 0)
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:exitcode=223:halt_on_error=1"
    try:
        p = subprocess.run([binary] + args, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        LAST_EXIT[0] = -1
        return "timeout", b""
    err = p.stderr
    EXITS[p.returncode] = EXITS.get(p.returncode, 0) + 1
    LAST_EXIT[0] = p.returncode
    if p.returncode < 0:
        return "signal %d" % -p.returncode, err
    if b"Sanitizer" in err or b"runtime error:" in err or p.returncode == 223:
        return "sanitizer", err
    if p.returncode not in GOOD_EXITS:
        return "exit %d" % p.returncode, err
    return None, err


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--iterations", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default="fuzz-findings")
    ap.add_argument("--timeout", type=float, default=20)
    ap.add_argument("--modes", default="all,p,a,par,xml,ref,env")
    ap.add_argument("--only", default="")
    opts = ap.parse_args()
    build = os.path.abspath(opts.build)
    verifier = os.path.join(build, "checker", "verifier")
    analyze_par = os.path.join(build, "tests", "unit", "checker_analyzer", "analyze_par")
    rng = random.Random(opts.seed)
    modes = opts.modes.split(",")
    os.makedirs(opts.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="qov-fuzz.")
    findings = 0
    seeds = [s for s in find_seeds() if not opts.only or re.search(opts.only, s.name)]
    templates = {}
    for s in seeds:
        t = os.path.join(work, "tmpl-" + s.name)
        prepare(s, build, t)
        # The intermediate files of a clean run feed the mutations of .par and .xml.
        run(verifier, ["-q", "-a", s.base, s.env], t, opts.timeout)
        templates[s.name] = t
    for it in range(opts.iterations):
        s = rng.choice(seeds)
        mode = rng.choice(modes)
        t = templates[s.name]
        d = os.path.join(work, "run")
        shutil.rmtree(d, ignore_errors=True)
        shutil.copytree(t, d)
        if mode in ("all", "p", "a"):
            path = os.path.join(d, s.base + ".qov")
            mut = mutate_text
            binary, args = verifier, ["-q"] + ({"all": [], "p": ["-p"], "a": ["-a"]}[mode])
        elif mode == "par":
            path = os.path.join(d, s.base + ".par")
            mut = mutate_text
            binary, args = analyze_par, ["-q"]
        elif mode == "ref":
            path = os.path.join(d, s.base + ".ref")
            mut = mutate_text
            binary, args = verifier, ["-q", "-c"]
        elif mode == "env":
            # One of the environment files, which come from the library, not from our passes.
            envs = sorted(f for f in os.listdir(d) if f.startswith(s.env + ".") and
                          f[len(s.env):] in (".atr", ".eno", ".ecl", ".ere", ".eth", ".esh",
                                             ".frm", ".dfs", ".eid"))
            if not envs:
                continue
            path = os.path.join(d, rng.choice(envs))
            mut = mutate_xml
            binary, args = verifier, ["-q"]
        else:
            path = os.path.join(d, s.base + ".xml")
            mut = mutate_xml
            binary, args = verifier, ["-q", "-c"]
        if not os.path.isfile(path):
            continue
        data = open(path, "rb").read()
        for _ in range(rng.randrange(1, 4)):
            data = mut(data, rng)
        open(path, "wb").write(data)
        verdict, err = run(binary, args + [s.base, s.env], d, opts.timeout)
        code = LAST_EXIT[0]
        if code in (97, 98, 99, 213, 214, 215, 216, 218, 219) and mode in ("all", "p", "a"):
            # A fixed limit, an assertion or an internal error met on article text: the number
            # in the errors file's last line tells which check, the first example is kept.
            try:
                last = open(os.path.join(d, s.base + ".err")).read().split("\n")[-2]
                nr = last.split()[2]
            except (IndexError, OSError):
                nr = "?"
            key = "%s-%d-%s" % (mode, code, nr)
            INTERNAL[key] = INTERNAL.get(key, 0) + 1
            if INTERNAL[key] == 1:
                shutil.copytree(d, os.path.join(opts.out, "internal-" + key + "-" + s.name))
        if verdict:
            findings += 1
            fdir = os.path.join(opts.out, "%s-%s-%d" % (s.name, mode, it))
            shutil.copytree(d, fdir)
            open(os.path.join(fdir, "VERDICT"), "w").write(
                "%s\n%s\n" % (verdict, " ".join(args + [s.base, s.env])))
            open(os.path.join(fdir, "STDERR"), "wb").write(err)
            print("FINDING %s: %s %s" % (fdir, verdict, " ".join(args)), flush=True)
    shutil.rmtree(work, ignore_errors=True)
    for key, n in sorted(INTERNAL.items()):
        print("internal stop on article text %s: %d runs" % (key, n))
    print("%d runs, %d findings; exit codes %s" % (opts.iterations, findings, sorted(EXITS.items())))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
