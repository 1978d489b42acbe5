"""The benchmark's test page: a service-like document of a few hundred KB, made the same on every call.

index.html (a navigation bar, a dashboard of cards, a long table), app.css (a design system's worth of
rules) and app.js (a bundle of small modules that renders a chart and a list at start-up). The page's
load handler posts a beacon to /beacon with the page's own query string, so the driver can tell runs apart.
"""

import random

SEED = 7
CARDS = 180
TABLE_ROWS = 600
CSS_COMPONENTS = 260
JS_MODULES = 420

WORDS = ("ledger invoice account member project review payment report archive schedule budget region "
         "client vendor order status balance summary quarter target channel profile notice export").split()


def _phrase(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def _html(rng):
    nav = "".join(f'<li><a href="#section-{i}">{_phrase(rng, 2).title()}</a></li>' for i in range(24))
    cards = "".join(
        f'<article class="card card-{i % 12}" data-id="{i}"><header><h3>{_phrase(rng, 3).title()}</h3>'
        f'<span class="badge">{rng.randint(1, 999)}</span></header><p>{_phrase(rng, 28)}</p>'
        f'<footer><button type="button" class="btn btn-{i % 5}">{_phrase(rng, 1)}</button>'
        f'<time datetime="2024-{1 + i % 12:02d}-{1 + i % 28:02d}">{1 + i % 28} {_phrase(rng, 1)}</time></footer>'
        f"</article>" for i in range(CARDS))
    rows = "".join(
        f"<tr><td>{i}</td><td>{_phrase(rng, 2)}</td><td>{_phrase(rng, 4)}</td>"
        f'<td class="num">{rng.randint(0, 10 ** 6) / 100:.2f}</td><td><span class="pill pill-{i % 4}">'
        f"{_phrase(rng, 1)}</span></td></tr>" for i in range(TABLE_ROWS))
    return (
        '<!doctype html>\n<html lang="en"><head><meta charset="utf-8"><title>Benchmark service</title>'
        '<meta name="viewport" content="width=device-width, initial-scale=1">'
        '<link rel="stylesheet" href="app.css"><script src="app.js" defer></script></head>'
        f'<body><nav class="topbar"><ul>{nav}</ul></nav><main class="layout">'
        '<section class="chart"><canvas id="chart" width="1200" height="240"></canvas></section>'
        f'<section class="cards">{cards}</section><section class="list" id="list"></section>'
        '<section class="table"><table><thead><tr><th>#</th><th>Name</th><th>Description</th><th>Amount</th>'
        f"<th>State</th></tr></thead><tbody>{rows}</tbody></table></section></main></body></html>\n")


def _css(rng):
    rules = [":root{--ink:#1f1a14;--paper:#faf8f4;--accent:#b5651d;--radius:12px}",
             "*{box-sizing:border-box}body{margin:0;font:14px/1.5 sans-serif;color:var(--ink);background:var(--paper)}",
             ".topbar ul{display:flex;gap:12px;list-style:none;margin:0;padding:12px 24px}",
             ".layout{display:grid;gap:24px;padding:24px}.cards{display:grid;grid-template-columns:repeat(4,1fr);gap:16px}",
             ".card{border-radius:var(--radius);background:#fff;padding:16px;box-shadow:0 1px 3px rgba(0,0,0,.12)}",
             "table{width:100%;border-collapse:collapse}td,th{padding:6px 10px;border-bottom:1px solid #eee}",
             ".num{text-align:right;font-variant-numeric:tabular-nums}"]
    for i in range(CSS_COMPONENTS):
        hue = rng.randint(0, 359)
        name = f"c{i}-{rng.choice(WORDS)}"
        rules.append(
            f".{name}{{display:flex;align-items:center;gap:{rng.randint(2, 24)}px;padding:{rng.randint(2, 20)}px "
            f"{rng.randint(2, 32)}px;color:hsl({hue},40%,20%);background:hsl({hue},60%,96%);"
            f"border:1px solid hsl({hue},30%,80%);border-radius:{rng.randint(0, 16)}px;transition:background .2s}}"
            f".{name}:hover{{background:hsl({hue},60%,90%)}}.{name}>.label{{font-weight:{rng.choice((400, 500, 600))};"
            f"letter-spacing:.{rng.randint(0, 9)}px}}.{name}.is-active{{outline:2px solid hsl({hue},70%,45%)}}"
            f"@media (max-width:{rng.randint(600, 1400)}px){{.{name}{{flex-direction:column;padding:4px}}}}")
    for i in range(12):
        rules.append(f".card-{i} h3{{color:hsl({i * 30},45%,30%)}}")
    for i in range(5):
        rules.append(f".btn-{i}{{border:0;border-radius:8px;padding:6px 12px;background:hsl({i * 70},50%,50%);color:#fff}}")
    for i in range(4):
        rules.append(f".pill-{i}{{border-radius:999px;padding:2px 8px;background:hsl({i * 90},50%,92%)}}")
    return "\n".join(rules) + "\n"


def _js(rng):
    modules = []
    for i in range(JS_MODULES):
        words = [rng.choice(WORDS) for _ in range(6)]
        modules.append(
            f"define({i},function(require){{'use strict';"
            f"const labels={words!r};"
            f"function format{i}(value,options){{const digits=(options&&options.digits)||{rng.randint(0, 4)};"
            f"const scaled=Math.round(value*{rng.randint(1, 1000)})/{rng.randint(1, 1000)};"
            f"return labels[Math.abs(Math.floor(scaled))%labels.length]+' '+scaled.toFixed(digits);}}"
            f"function reduce{i}(items){{let total=0;for(const item of items){{total+=item.amount*{rng.random():.4f};}}"
            f"return {{total,count:items.length,label:format{i}(total,{{digits:2}})}};}}"
            f"function view{i}(state){{return '<div class=\"c{i % CSS_COMPONENTS}-'+labels[0]+'\"><span class=\"label\">'"
            f"+format{i}(state.value)+'</span></div>';}}"
            f"return {{format:format{i},reduce:reduce{i},view:view{i}}};}});")
    prelude = (
        "'use strict';const registry=new Map();"
        "function define(id,factory){registry.set(id,{factory,exports:null});}"
        "function require(id){const entry=registry.get(id);if(!entry.exports)entry.exports=entry.factory(require);"
        "return entry.exports;}")
    start = (
        "function start(){const items=[];for(let i=0;i<2000;i++)items.push({id:i,amount:(i*7919)%1000/10});"
        f"const html=[];for(let id=0;id<{JS_MODULES};id++){{const m=require(id);const r=m.reduce(items.slice(0,50));"
        "html.push(m.view({value:r.total}));}"
        "document.getElementById('list').innerHTML=html.join('');"
        "const canvas=document.getElementById('chart');const g=canvas.getContext('2d');g.strokeStyle='#b5651d';"
        "g.beginPath();for(let x=0;x<canvas.width;x+=4){const y=120+80*Math.sin(x/60)*Math.cos(x/230);"
        "if(x===0)g.moveTo(x,y);else g.lineTo(x,y);}g.stroke();}"
        "document.addEventListener('DOMContentLoaded',start);"
        "window.addEventListener('load',function(){navigator.sendBeacon('/beacon'+location.search,'loaded');});")
    return prelude + "\n" + "\n".join(modules) + "\n" + start + "\n"


def page_files():
    """{path: (content type, bytes)} for the page's three files, identical on every call."""
    rng = random.Random(SEED)
    return {
        "/index.html": ("text/html; charset=utf-8", _html(rng).encode()),
        "/app.css": ("text/css; charset=utf-8", _css(rng).encode()),
        "/app.js": ("text/javascript; charset=utf-8", _js(rng).encode()),
    }


if __name__ == "__main__":
    for path, (kind, body) in page_files().items():
        print(f"{path}\t{kind}\t{len(body)} bytes")
