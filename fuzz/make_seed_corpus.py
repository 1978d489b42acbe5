#!/usr/bin/env python3
"""Writes the fuzzers' seed corpus from the WHATWG conformance data.

    fuzz/make_seed_corpus.py [CONFORMANCE_DIR]   (default: ../shared/conformance beside the tree)

fuzz/corpus/url/: every urltestdata.json input, alone and as "input NUL base" when it has a base,
each base alone, and every toascii.json input as the host of an https and of a non-special URL.
fuzz/corpus/start_url/: the same texts as MARBLECK_DESKTOP_URL values, each followed by a NUL and
a navigation target, plus the unset variable and bytes that are not UTF-8.
fuzz/corpus/window_state/: a whole window state file, its damaged forms and values at their limits.

Files are named by the SHA-1 of their bytes, as libFuzzer names what it adds, so running the script
again rewrites the same files. Files of other names (kept findings) are left alone.
"""

import hashlib
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SEED_NAME = re.compile(r"^[0-9a-f]{40}$")

# Navigation targets paired with start URL values: a service host, a look-alike, a host-less URL.
TARGETS = [
    b"https://app.marbleck.com/",
    b"http://app.marbleck.com/",
    b"https://APP.marbleck.com:8443/x",
    b"https://app.marbleck.com./",
    b"https://evil.app.marbleck.com/",
    b"https://[::1]/",
    b"about:blank",
    b"data:text/html,x",
]


def conformance_texts(directory):
    with open(os.path.join(directory, "urltestdata.json"), encoding="utf-8") as data:
        url_tests = [entry for entry in json.load(data) if isinstance(entry, dict)]
    with open(os.path.join(directory, "toascii.json"), encoding="utf-8") as data:
        hosts = [entry["input"] for entry in json.load(data) if isinstance(entry, dict)]
    # The data holds lone surrogates on purpose; they go in as the bytes a lenient encoder gives.
    encode = lambda text: text.encode("utf-8", "surrogatepass")  # noqa: E731
    url_seeds, texts = set(), set()
    for entry in url_tests:
        text = encode(entry["input"])
        texts.add(text)
        url_seeds.add(text)
        if entry.get("base") is not None:
            base = encode(entry["base"])
            url_seeds.add(base)
            url_seeds.add(text + b"\0" + base)
    for host in hosts:
        for text in (b"https://" + encode(host) + b"/", b"x://" + encode(host) + b"/"):
            texts.add(text)
            url_seeds.add(text)
    return url_seeds, texts


def start_url_seeds(texts):
    seeds = {b"\0", b"\0https://app.marbleck.com/", b"", b"\x80\xff", b"https://app.marbleck.com/\xc0\xaf"}
    for i, text in enumerate(sorted(texts)):
        if b"\0" in text:
            continue  # an environment value ends at its first NUL
        seeds.add(text)
        seeds.add(text + b"\0" + TARGETS[i % len(TARGETS)])
    return seeds


# Window state files: a whole one, each kind of damage, and values at and past their limits.
TYPICAL_STATE = (b'{"format":1,"x":240,"y":90,"width":1440,"height":900,'
                 b'"maximized":false,"fullscreen":false,"zoom":1.0}\n')
WINDOW_STATE_SEEDS = {
    TYPICAL_STATE,
    TYPICAL_STATE[:40],
    b"",
    b"[]",
    b"{}",
    b'{"format":2}',
    TYPICAL_STATE.replace(b'"x":240', b'"x":-1000000').replace(b'"width":1440', b'"width":1000000'),
    TYPICAL_STATE.replace(b'"x":240', b'"x":18446744073709551615'),
    TYPICAL_STATE.replace(b'"zoom":1.0', b'"zoom":1e308'),
    TYPICAL_STATE.replace(b'"maximized":false', b'"maximized":1'),
    TYPICAL_STATE.replace(b'"width":1440', b'"width":"1440"'),
    b"\xef\xbb\xbf" + TYPICAL_STATE,
}


def write(directory, seeds):
    os.makedirs(directory, exist_ok=True)
    for name in os.listdir(directory):
        if SEED_NAME.match(name):
            os.remove(os.path.join(directory, name))
    for seed in seeds:
        with open(os.path.join(directory, hashlib.sha1(seed).hexdigest()), "wb") as out:
            out.write(seed)
    print(f"{directory}: {len(seeds)} seeds")


def main():
    conformance = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "shared", "conformance")
    if not os.path.isfile(os.path.join(conformance, "urltestdata.json")):
        sys.exit(f"make_seed_corpus: no urltestdata.json in {conformance}")
    url_seeds, texts = conformance_texts(conformance)
    write(os.path.join(HERE, "corpus", "url"), url_seeds)
    write(os.path.join(HERE, "corpus", "start_url"), start_url_seeds(texts))
    write(os.path.join(HERE, "corpus", "window_state"), WINDOW_STATE_SEEDS)


if __name__ == "__main__":
    main()
