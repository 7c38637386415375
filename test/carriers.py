"""Checks the count of a channel's readers on random graphs of the operations
that carry channels on. This is not part of CI:

    python3 test/carriers.py build-sanitize/bin/ryl-opt 10000 [SEED]

Each graph holds casts (to an alias of a channel type too), arrays and gets at
all kinds of index, bundles, wraps and unwraps of channels that carry channels,
snoops, ports, instances, records and pure modules, and is written twice: as
made, and with its module bodies in reverse order. The same count and seed make
the same graphs. These are faults:

- the driver crashes or hangs, or a run ends in neither IR nor a located error;
- a design that verifies goes through one pass alone, with the verifier off
  after it, and comes out as IR that does not read back;
- a refused design goes through the whole lowering, with the verifier off on
  input and between passes, and comes out as IR that reads back and holds no
  operation of the dialect: the refusal was of a design that lowers. Refusals
  that point into a record are passed over, as the lowering drops the records
  with all they hold;
- the two orders of a graph are not both accepted or both refused.

Each design at fault is left in the working directory, with a first line that
names the fault and the run. The script fails if it finds any.
"""

import collections
import multiprocessing
import pathlib
import random
import re
import subprocess
import sys

from chunks import SPLIT, run_each

OPT = str(pathlib.Path(sys.argv[1]).resolve())
BATCH = 40
DEEP = 3  # how far the makers of a value nest before only sources are left
PIPELINE = """--verify-ryl-connections --ryl-connect-services --ryl-appid-hier=top=Top
    --ryl-build-manifest=top=Top --ryl-clean-metadata --lower-ryl-to-physical
    --lower-ryl-bundles --lower-ryl-ports --lower-ryl-to-vek=platform=cosim
    --lower-ryl-types""".split()
RUNS = [[flag, "--verify-each=0"] for flag in [*PIPELINE, "--canonicalize"]]
UNCHECKED = [*PIPELINE, "--mlir-very-unsafe-disable-verifier-on-parsing", "--verify-each=0"]
DIALECT_OP = re.compile(r'(?m)^\s*(?:%[^=\n]*= )?"?ryl\.')
KINDS = ["crash or hang", "neither IR nor a located error, or both", "does not read back",
         "refused but lowers", "order mismatch"]


def chan(std, data="i8"):
    return ("chan", std, data)


def array(element, size):
    return ("array", element, size)


C, ALIAS, BUNDLE = chan("vr"), ("alias",), ("bundle",)
PAIR = array(C, 2)
STDS = ("vr", "fifo", "vo")
# The types of the values in a graph, the common ones more than once.
MENU = [C] * 6 + [chan("fifo"), chan("vo"), ALIAS, BUNDLE, BUNDLE, array(C, 1), PAIR, PAIR]
MENU += [PAIR, array(C, 3), array(PAIR, 2), array(ALIAS, 2), array(BUNDLE, 1)]
MENU += [array(BUNDLE, 2), chan("vr", chan("vr", C))]
MENU += [chan(std, data) for std in STDS for data in (C, PAIR, BUNDLE)]
KNOWN = set(MENU)
# What a port may hold for the lowering to take it apart; others cross now and then.
BORDER = {C, chan("fifo"), chan("vo"), ALIAS, BUNDLE, array(C, 1), PAIR, array(C, 3)}
HEADER = """!C = !ryl.channel<i8>
!N = !vek.alias<@t::@C, !ryl.channel<i8>>
!B = !ryl.bundle<[!C to "a", !C from "b"]>
"""
SIGNALING = {"vr": "", "fifo": ", FIFO", "vo": ", ValidOnly"}


def text(t):
    if isinstance(t, str):
        return t
    if t in (C, ALIAS, BUNDLE):
        return {C: "!C", ALIAS: "!N", BUNDLE: "!B"}[t]
    if t[0] == "array":
        return f"!vek.array<{text(t[1])}, {t[2]}>"
    return f"!ryl.channel<{text(t[2])}{SIGNALING[t[1]]}>"


def width(size):
    return f"i{(size - 1).bit_length()}"


def is_chan(t):
    return t[0] == "chan"


def is_port(item):
    return isinstance(item, str) and "ryl.pure_module." in item


class Design:
    """The names and the declarations of one graph."""

    def __init__(self, rng):
        self.rng, self.count, self.externs, self.sub, self.top = rng, 0, [], None, None

    def name(self, prefix):
        self.count += 1
        return f"%{prefix}{self.count}"


class Body:
    """A region of the design: the body of a vek.module ("module") or of a pure
    module ("pure"), a record in either that reads the values around it
    ("record") or holds its own ("closed"), or a record outside any module
    ("alone"), where no instance may stand. The first two are graph regions.

    Values that wait for a reader are open; the others, read once or left
    unread, may be read again. A pending value is read before anything defines
    it, and a later result takes its name."""

    def __init__(self, design, kind, parent=None):
        self.design, self.rng, self.kind, self.parent = design, design.rng, kind, parent
        self.appid = design.name("r")[1:]
        self.graph, self.pure = kind in ("module", "pure"), kind == "pure"
        self.items, self.open, self.read, self.pending = [], [], [], []
        self.done, self.ready, self.consts = set(), {}, {}
        self.ports, self.outputs = [("%d", "i8"), ("%v", "i1")], []
        if kind == "record":
            self.d, self.v, self.signals = parent.d, parent.v, list(parent.signals)
        elif kind in ("closed", "alone"):
            self.d, self.v = self.const(0, "i8"), self.const(1, "i1")
            self.signals = [self.v]
        else:
            self.d, self.v, self.signals = "%d", "%v", ["%v"]
            if self.pure:
                self.emit('%d = ryl.pure_module.input "d" : i8')
                self.emit('%v = ryl.pure_module.input "v" : i1')
        self.data = [self.d]

    def emit(self, line):
        self.items.append(line)

    def pick(self, ways):
        """One of the (weight, kind, allowed) ways that are allowed, or None."""
        ways = [(weight, kind) for weight, kind, allowed in ways if allowed]
        if ways:
            return self.rng.choices([k for _, k in ways], [w for w, _ in ways])[0]
        return None

    def const(self, value, type):
        if (value, type) not in self.consts:
            self.consts[value, type] = name = self.design.name("k")
            self.emit(f"{name} = vek.constant {value} : {type}")
        return self.consts[value, type]

    def fresh(self, t, prefix="v"):
        """A name for a result: at times that of a pending value, whose reader
        is then there already."""
        waiting = [x for x in self.pending if x[1] == t]
        if waiting and self.rng.random() < 0.4:
            x = self.rng.choice(waiting)
            self.pending.remove(x)
            self.done.add(x[0])
            return x[0]
        return self.design.name(prefix)

    def offer(self, name, t):
        """Lets `name` wait for a reader, or at times leaves it to a snoop."""
        if name in self.done:
            return
        if is_chan(t) and self.rng.random() < 0.1:
            self.read.append((name, t))
            self.watch(t, channel=name)
        else:
            self.open.append((name, t))

    def take(self, t, depth):
        """Names a value of type t for an operation to read: an open one, one
        read already, a pending one, one from around a record, or a new one."""
        rng = self.rng
        mine = [x for x in self.open if x[1] == t]
        if mine and rng.random() < 0.7:
            x = rng.choice(mine)
            self.open.remove(x)
            self.read.append(x)
            return x[0]
        again = [x for x in self.read if x[1] == t]
        # An array is read again by gets of its other elements; a bundle has
        # one use by rule, and a second would be refused for that alone.
        if again and t != BUNDLE and rng.random() < (0.2 if t[0] == "array" else 0.05):
            return rng.choice(again)[0]
        if self.graph and depth < DEEP and rng.random() < 0.1:
            x = (self.design.name("w"), t)
            self.pending.append(x)
            self.read.append(x)
            return x[0]
        if self.kind == "record" and rng.random() < 0.3:
            return self.parent.take(t, depth)
        name = self.make(t, depth + 1)
        self.read.append((name, t))
        return name

    def datum(self):
        """The data of a wrap of i8: at times what an unwrap gives, even one
        that reads this very wrap's channel."""
        r = self.rng.random()
        if r < 0.15:
            return self.rng.choice(self.data)
        if r < 0.25 and self.graph:
            x = (self.design.name("w"), "i8")
            self.pending.append(x)
            return x[0]
        return self.d

    def valid(self, own):
        r = self.rng.random()
        if own and self.graph and r < 0.12:
            return own
        return self.rng.choice(self.signals) if r < 0.35 else self.v

    def handshake(self, channel, own):
        """The ready of an unwrap: at times its own valid, or the ready of the
        wrap that made its channel, as it is or through a cast."""
        r = self.rng.random()
        if r < 0.12 and self.graph:
            return own
        if r < 0.3 and channel in self.ready:
            if self.pure or r < 0.25:
                return self.ready[channel]
            cast = self.design.name("s")
            self.emit(f"{cast} = vek.bitcast {self.ready[channel]} : i1 to i1")
            return cast
        return self.rng.choice(self.signals) if r < 0.45 else self.v

    def index(self, size):
        """An index into an array of `size`: a constant, one that folds to a
        constant, one out of range, or a port."""
        rng, type = self.rng, width(size)
        kinds = ["constant"] * 3 + ["folds"] * 2 + ["port"] * 2 + ["out"] * (size == 3)
        kind = rng.choice(kinds)
        if kind == "port" and self.kind in ("module", "pure", "record"):
            return self.port_index(type)
        if kind == "out":
            return self.const(3, type)
        k = self.const(rng.randrange(size), type)
        if kind != "folds":
            return k
        name = self.design.name("i")
        if size == 1 or rng.random() < 0.5:
            self.emit(f"{name} = vek.bitcast {k} : {type} to {type}")
        else:
            pair, other = self.design.name("i"), self.const(rng.randrange(size), type)
            self.emit(f"{pair} = vek.array_create {other}, {k} : {type}")
            zero = self.const(0, "i1")
            self.emit(f"{name} = vek.array_get {pair}[{zero}] : !vek.array<{type}, 2>, i1")
        return name

    def port_index(self, type):
        if self.kind == "record":
            return self.parent.port_index(type)
        name = f"%at{type[1:]}"
        if (name, type) not in self.ports:
            self.ports.append((name, type))
            if self.pure:
                self.emit(f'{name} = ryl.pure_module.input "{name[1:]}" : {type}')
        return name

    def port(self, t, name):
        if self.pure:
            self.emit(f'{name} = ryl.pure_module.input "{name[1:]}" : {text(t)}')
        else:
            self.ports.append((name, t))

    def wrap(self, data, t, name):
        """Emits the wrap of `data` into `name`, a channel of type t."""
        std, shown = t[1], text(t[2])
        if std == "vo":
            self.emit(f"{name} = ryl.wrap.vo {data}, {self.valid(None)} : {shown}")
            return
        ready = self.design.name("r")
        op, shown = ("vr", shown) if std == "vr" else ("fifo", text(t))
        self.emit(f"{name}, {ready} = ryl.wrap.{op} {data}, {self.valid(ready)} : {shown}")
        self.signals.append(ready)
        self.ready[name] = ready

    def unwrap(self, channel, t, data):
        std, valid = t[1], self.design.name("s")
        if std == "vo":
            self.emit(f"{data}, {valid} = ryl.unwrap.vo {channel} : {text(t)}")
        else:
            op, shown = ("vr", text(t[2])) if std == "vr" else ("fifo", text(t))
            ready = self.handshake(channel, valid)
            self.emit(f"{data}, {valid} = ryl.unwrap.{op} {channel}, {ready} : {shown}")
        self.signals.append(valid)
        if t[2] == "i8":
            self.data.append(data)

    def watch(self, t=None, data=None, channel=None):
        """Snoops on `channel` of type t, else on a channel of type t or of any
        type: one that is there, or a new one. The snoop's data is `data`, else
        a value of its own, which reads what the channel carries, so that mostly
        nothing reads it."""
        rng = self.rng
        seen = [x for x in self.open + self.read if x[1] == t or not t and is_chan(x[1])]
        if not channel and seen and rng.random() < 0.8:
            channel, t = rng.choice(seen)
        elif not channel:
            t = t or rng.choice([u for u in MENU if is_chan(u)])
            channel = self.make(t, DEEP)
            self.offer(channel, t)
        own, signal = data is None, self.design.name("s")
        data = data or (self.fresh(t[2]) if t[2] != "i8" else self.design.name("v"))
        if t[1] == "vr" and rng.random() < 0.5:
            self.emit(f"{signal}, {signal}r, {data} = ryl.snoop.vr {channel} : {text(t)}")
        else:
            self.emit(f"{signal}, {data} = ryl.snoop.xact {channel} : {text(t)}")
        self.signals.append(signal)
        if own and t[2] != "i8" and rng.random() < 0.4:
            self.offer(data, t[2])
        elif own and t[2] != "i8":
            self.read.append((data, t[2]))

    def crosses(self, t):
        return t in BORDER or self.rng.random() < 0.1

    def instances(self, t):
        """Whether an instance here may have a port of type t."""
        return (is_chan(t) or not self.pure) and self.kind != "alone"

    def instance(self, depth, given=None, wanted=None, name=None):
        """An instance that reads `given`, a (name, type), or makes a value of
        type `wanted` and returns its name: of @Sub at times, else of a module
        of its own."""
        rng, design, sub = self.rng, self.design, self.design.sub
        ports, results = sub if sub and not self.pure and depth < DEEP else ([], [])
        inputs = [(p[1:], t) for p, t in ports]
        outputs, callee = [(o, t) for o, _, t in results], "@Sub"
        types = [t for _, t in inputs + outputs]
        fits = given and given[1] in types[: len(inputs)] or wanted in types[len(inputs) :]
        if not fits or rng.random() < 0.3:
            kinds = [t for t in MENU if t in BORDER and self.instances(t)]
            more = rng.choice([0, 0, 1]) if depth < DEEP else 0
            inputs = [(f"i{k}", rng.choice(kinds)) for k in range(more)]
            outputs = [(f"o{k}", rng.choice(kinds)) for k in range(rng.choice([0, 0, 1]))]
            inputs += [("i", given[1])] if given else []
            outputs += [("o", wanted)] if wanted else []
            callee = "@" + design.name("X")[1:]
            ports = [f"input {p}: {text(t)}" for p, t in inputs]
            ports += [f"output {p}: {text(t)}" for p, t in outputs]
            design.externs.append(f"vek.module.extern {callee}({', '.join(ports)})")
        operands = []
        for port, t in inputs:
            if given and t == given[1]:
                value, given = given[0], None
            elif t in ("i8", "i1"):
                value = self.d if t == "i8" else self.v
            else:
                value = self.const(0, t) if isinstance(t, str) else self.take(t, depth + 1)
            operands.append(f"{port}: {text(t)} = {value}")
        made, results = None, []
        for port, t in outputs:
            if t == wanted and not made:
                made = result = name or design.name("x")
            else:
                result = self.fresh(t, "x")
            results.append(result)
        head = f"{', '.join(results)} = " if results else ""
        shown = ", ".join(f"{p}: {text(t)}" for p, t in outputs)
        label, operands = design.name("x")[1:], ", ".join(operands)
        self.emit(f'{head}vek.instance "{label}" of {callee}({operands}) -> ({shown})')
        for result, (_, t) in zip(results, outputs):
            if result != made:
                self.offer(result, t)
        return made

    def make(self, t, depth, name=None):
        """Emits what makes a value of type t, called `name`, and returns the name."""
        name, rng, deep = name or self.design.name("v"), self.rng, depth >= DEEP
        casts = not self.pure
        if t == "i8":
            self.unwrap(self.take(C, depth), C, name)
            return name
        stds = [s for s in STDS if chan(s, t) in KNOWN]
        sizes = [n for n in (1, 2, 3) if array(t, n) in KNOWN]
        border = self.crosses(t)
        kind = self.pick([
            (1, "port", self.graph and border),
            (1, "instance", border and self.instances(t)),
            # A null's data would be a channel that nothing makes.
            (1, "null", is_chan(t) and (t[2] == "i8" or rng.random() < 0.1)),
            (6, "wrap", is_chan(t)),
            (4, "create", t[0] == "array" and casts),
            (3, "pack", t == BUNDLE),
            (2, "cast", casts and (t == ALIAS or not deep)),
            (3, "get", casts and sizes and not deep),
            (1, "unpack", t == C and not deep),
            (1, "pack from", t == C and not deep),
            (2, "unwrap", stds and not deep),
            (1, "snoop", stds and not deep),
        ]) or "port"  # a pure module makes arrays no other way
        if kind == "port":
            self.port(t, name)
        elif kind == "instance":
            self.instance(depth, wanted=t, name=name)
        elif kind == "null":
            self.emit(f"{name} = ryl.null : {text(t)}")
        elif kind == "wrap":
            self.wrap(self.datum() if t[2] == "i8" else self.take(t[2], depth), t, name)
        elif kind == "create":
            elements = [self.take(t[1], depth) for _ in range(t[2])]
            self.emit(f"{name} = vek.array_create {', '.join(elements)} : {text(t[1])}")
        elif kind == "pack":
            back = self.design.name("c")
            self.emit(f"{name}, {back} = ryl.bundle.pack {self.take(C, depth)} : !B")
            self.offer(back, C)
        elif kind == "cast":
            source = C if t == ALIAS else ALIAS if t == C and rng.random() < 0.3 else t
            value = self.take(source, depth)
            self.emit(f"{name} = vek.bitcast {value} : {text(source)} to {text(t)}")
            if value in self.ready:
                self.ready[name] = self.ready[value]
        elif kind == "get":
            size = rng.choice(sizes)
            value, at = self.take(array(t, size), depth), self.index(size)
            shown = f"{text(array(t, size))}, {width(size)}"
            self.emit(f"{name} = vek.array_get {value}[{at}] : {shown}")
        elif kind == "unpack":
            back, bundle = self.take(C, depth), self.take(BUNDLE, depth)
            self.emit(f"{name} = ryl.bundle.unpack {back} from {bundle} : !B")
        elif kind == "pack from":
            bundle = self.design.name("b")
            self.emit(f"{bundle}, {name} = ryl.bundle.pack {self.take(C, depth)} : !B")
            self.offer(bundle, BUNDLE)
        elif kind == "unwrap":
            outer = chan(rng.choice(stds), t)
            self.unwrap(self.take(outer, depth), outer, name)
        else:
            self.watch(chan(rng.choice(stds), t), name)
        return name

    def consume(self, value, t, depth, sink=False):
        """Emits a reader of `value`: an end of its channels, or a carrier
        whose results are open in turn. A sink only takes values apart."""
        rng, design, casts = self.rng, self.design, not self.pure
        stds = [s for s in STDS if chan(s, t) in KNOWN]
        sizes = [n for n in (1, 2, 3) if array(t, n) in KNOWN]
        border = self.crosses(t)
        kind = self.pick([
            (4, "unwrap", is_chan(t)),
            (2, "output", self.graph and border),
            (1, "instance", border and self.instances(t)),
            (4, "get", t[0] == "array" and casts),
            (4, "unpack", t == BUNDLE),
            (2, "cast", casts and (t == ALIAS or not sink)),
            (2, "create", casts and sizes and not sink),
            (1, "pack", t == C and not sink),
            (1, "unpack from", t == C and not sink),
            (2, "wrap", stds and not sink),
        ]) or "output"  # nor take them apart
        if kind == "unwrap":
            data = self.fresh(t[2])
            self.unwrap(value, t, data)
            if t[2] != "i8":
                self.offer(data, t[2])
        elif kind == "output":
            port = f"o{design.name('')[1:]}"
            if self.pure:
                self.emit(f'ryl.pure_module.output "{port}", {value} : {text(t)}')
            else:
                self.outputs.append((port, value, t))
        elif kind == "instance":
            self.instance(depth, given=(value, t))
        elif kind == "get":
            for _ in range(rng.choice([1, 1, 1, 2])):
                name, at = self.fresh(t[1]), self.index(t[2])
                shown = f"{text(t)}, {width(t[2])}"
                self.emit(f"{name} = vek.array_get {value}[{at}] : {shown}")
                self.offer(name, t[1])
        elif kind == "unpack":
            name = self.fresh(C, "c")
            self.emit(f"{name} = ryl.bundle.unpack {self.take(C, depth)} from {value} : !B")
            self.offer(name, C)
        elif kind == "cast":
            target = C if t == ALIAS else ALIAS if t == C and rng.random() < 0.3 else t
            name = self.fresh(target)
            self.emit(f"{name} = vek.bitcast {value} : {text(t)} to {text(target)}")
            self.offer(name, target)
            if value in self.ready:
                self.ready[name] = self.ready[value]
        elif kind == "create":
            size = rng.choice(sizes)
            elements = [self.take(t, depth) for _ in range(size - 1)]
            elements.insert(rng.randrange(size), value)
            name = self.fresh(array(t, size), "a")
            self.emit(f"{name} = vek.array_create {', '.join(elements)} : {text(t)}")
            self.offer(name, array(t, size))
        elif kind == "pack":
            bundle, back = self.fresh(BUNDLE, "b"), self.fresh(C, "c")
            self.emit(f"{bundle}, {back} = ryl.bundle.pack {value} : !B")
            self.offer(bundle, BUNDLE)
            self.offer(back, C)
        elif kind == "unpack from":
            name, bundle = self.fresh(C, "c"), self.take(BUNDLE, depth)
            self.emit(f"{name} = ryl.bundle.unpack {value} from {bundle} : !B")
            self.offer(name, C)
        else:
            outer = chan(rng.choice(stds), t)
            name = self.fresh(outer, "c")
            self.wrap(value, outer, name)
            self.offer(name, outer)

    def fill(self, steps):
        rng = self.rng
        for _ in range(steps):
            r = rng.random()
            if r < 0.4 and self.open:
                x = self.open.pop(rng.randrange(len(self.open)))
                self.read.append(x)
                self.consume(*x, 0)
            elif r < 0.5 and self.pending:
                x = self.pending.pop(rng.randrange(len(self.pending)))
                self.make(x[1], 0, x[0])
            elif r < 0.62:
                self.watch()
            elif r < 0.7 and self.graph:
                # A record of the top module that reads the values around it
                # cannot go into the hierarchy of records, so most do not.
                top = self is self.design.top and rng.random() < 0.7
                record = Body(self.design, "closed" if top else "record", self)
                record.fill(rng.choice([1, 2, 3, 4]))
                self.items.append(record)
            else:
                t = rng.choice([t for t in MENU if not self.pure or t != ALIAS])
                self.offer(self.make(t, 0), t)
        self.finish()

    def finish(self):
        """Gives most open values a sink, leaves the rest unread, and defines
        the pending ones."""
        rng = self.rng
        for _ in range(20):
            while self.open:
                x = self.open.pop(rng.randrange(len(self.open)))
                self.read.append(x)
                if x[1] == BUNDLE or rng.random() > 0.25:
                    self.consume(*x, DEEP, sink=True)
            while self.pending:
                x = self.pending.pop()
                self.make(x[1], DEEP, x[0])
            if not self.open:
                break

    def render(self, indent, backwards):
        """The body's lines, in its order or with the graph turned round; a
        pure module's ports keep their order among themselves."""
        items = self.items
        if backwards and self.graph:
            ports = iter([item for item in items if is_port(item)])
            items = [next(ports) if is_port(item) else item for item in items[::-1]]
        lines = []
        for item in items:
            if isinstance(item, Body):
                lines += item.record(indent, backwards)
            else:
                lines.append(indent + item)
        return lines

    def record(self, indent, backwards):
        head = f'ryl.manifest.service_impl #ryl.appid<"{self.appid}"> by "gen" with {{}} {{'
        return [indent + head, *self.render(indent + "  ", backwards), indent + "}"]

    def pure_module(self, backwards):
        return ["ryl.pure_module @Pure {", *self.render("  ", backwards), "}"]

    def module(self, name, backwards):
        ports = [f"input {p}: {text(t)}" for p, t in self.ports]
        ports += [f"output {o}: {text(t)}" for o, _, t in self.outputs]
        lines = [f"vek.module @{name}({', '.join(ports)}) {{"]
        lines += self.render("  ", backwards)
        if self.outputs:
            values = ", ".join(v for _, v, _ in self.outputs)
            types = ", ".join(text(t) for _, _, t in self.outputs)
            lines.append(f"  vek.output {values} : {types}")
        return lines + ["}"]


def graph(rng):
    """Both orders of one random design: a @Top, at times with a @Sub that it
    may instantiate, a pure module and a record outside any module."""
    design, size = Design(rng), lambda: rng.choice([1, 2, 3, 4, 6, 9])
    parts = []
    if rng.random() < 0.25:
        sub = Body(design, "module")
        sub.fill(size())
        design.sub = (sub.ports, sub.outputs)
        parts.append(lambda backwards: sub.module("Sub", backwards))
    if rng.random() < 0.3:
        pure = Body(design, "pure")
        pure.fill(size())
        parts.append(lambda backwards: pure.pure_module(backwards))
    design.top = Body(design, "module")
    design.top.fill(size())
    parts.append(lambda backwards: design.top.module("Top", backwards))
    if rng.random() < 0.2:
        alone = Body(design, "alone")
        alone.fill(size())
        parts.append(lambda backwards: alone.record("", backwards))
    designs = []
    for backwards in (False, True):
        blocks = [[extern] for extern in design.externs]
        blocks += [part(backwards) for part in parts]
        blocks = blocks[::-1] if backwards else blocks
        designs.append(HEADER + "".join(line + "\n" for block in blocks for line in block))
    return designs


def check(designs, flags, faults, run=None):
    """Runs the designs; records those that end badly, as faults of the `run`,
    and returns, with its design, each output that reads back."""
    printed, run = [], run or flags[0]
    for design, result in zip(designs, run_each(OPT, designs, flags)):
        if result is None or bool(result[0]) == bool(result[1]):
            faults.append((KINDS[result is not None], run, flags, design))
        elif result[0]:
            printed.append((design, result[0]))
    read = []
    again = run_each(OPT, [output + "\n" for _, output in printed], [])
    for (design, output), result in zip(printed, again):
        if result and result[0]:
            read.append((design, output))
        else:
            faults.append((KINDS[2], run, flags, design))
    return read


def refused_in_records(design):
    """Whether an error or note of the verifier points into a record."""
    try:
        result = subprocess.run([OPT, "--mlir-print-op-on-diagnostic=0"], input=design,
                                capture_output=True, encoding="latin-1", timeout=60)
    except subprocess.TimeoutExpired:
        return True
    pointed = {int(n) for n in re.findall(r"(?m)^<stdin>:(\d+):\d+: ", result.stderr)}
    for record in re.finditer(r"(?ms)^( *)ryl\.manifest\.service_impl .*?^\1\}$", design):
        first = design.count("\n", 0, record.start()) + 1
        if pointed & set(range(first, first + record.group().count("\n") + 1)):
            return True
    return False


def run_batch(job):
    seed, number, count = job
    rng = random.Random(f"{seed}/{number}")
    pairs = [graph(rng) for _ in range(count)]
    designs = list(dict.fromkeys(design for pair in pairs for design in pair))
    stats = collections.Counter(graphs=count, designs=len(designs))
    faults, verdicts = [], {}
    for design, result in zip(designs, run_each(OPT, designs, [])):
        if result and bool(result[0]) != bool(result[1]):
            verdicts[design] = bool(result[0])
        else:
            faults.append((KINDS[result is not None], "parsing", [], design))
    for pair in pairs:
        if set(pair) <= verdicts.keys() and verdicts[pair[0]] != verdicts[pair[1]]:
            faults.append((KINDS[4], "parsing", ["--split-input-file"], SPLIT.join(pair)))
    accepted = [design for design in designs if verdicts.get(design)]
    refused = [design for design in designs if verdicts.get(design) is False]
    for flags in RUNS:
        check(accepted, flags, faults)
    # The passes may rely on the verifier: only IR that the whole lowering makes
    # and that reads back counts, and a crash here is not a fault.
    for design, output in check(refused, UNCHECKED, []):
        if not DIALECT_OP.search(output) and not refused_in_records(design):
            faults.append((KINDS[3], "the lowering", UNCHECKED, design))
    stats.update(accepted=len(accepted), refused=len(refused))
    stats["checks"] = len(designs) + count + len(accepted) * len(RUNS) + len(refused)
    return stats, faults


def main():
    count, seed = int(sys.argv[2]), sys.argv[3] if len(sys.argv) > 3 else "0"
    jobs = [(seed, n, min(BATCH, count - n * BATCH)) for n in range(-(-count // BATCH))]
    stats, runs, faults = collections.Counter(), collections.Counter(), 0
    with multiprocessing.get_context("fork").Pool() as pool:
        for more, found in pool.imap(run_batch, jobs):
            stats.update(more)
            for kind, run, flags, design in found:
                faults += 1
                stats[kind] += 1
                runs[kind, run] += 1
                name = f"carriers-{faults}.mlir"
                header = f"// {kind}: ryl-opt {' '.join(flags)}\n"
                pathlib.Path(name).write_text(header + design, encoding="latin-1")
                print(name, header, end="", flush=True)
    totals = ("graphs", "designs", "accepted", "refused")
    print(", ".join(f"{stats[key]} {key}" for key in totals))
    for kind in KINDS:
        where = ", ".join(f"{n} {run}" for (k, run), n in sorted(runs.items()) if k == kind)
        print(f"{stats[kind]} {kind}" + (f": {where}" if where else ""))
    print(f"{stats['checks'] - faults} passed, {faults} failed")
    sys.exit(bool(faults))


if __name__ == "__main__":
    main()
