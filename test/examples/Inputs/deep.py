"""Prints a chain of modules with a service at its top and a client at its end.
Every step-th instance has an AppID."""

import sys

depth, step = map(int, sys.argv[1:])
print('!B = !ryl.bundle<[!ryl.channel<i8> to "data"]>')
print("ryl.service.std.channel @Host")
print("vek.module @Top(input %clk: !plim.clock, input %rst: i1) {")
print('  ryl.service.instance #ryl.appid<"host"> impl as "cosim"(%clk, %rst)')
print("      : (!plim.clock, i1) -> ()")
for level in range(depth):
    appid = "" if level % step else '{ryl.appid = #ryl.appid<"u">}'
    print(f'  vek.instance "u" of @M{level} () {appid}')
    print(f"}}\nvek.module @M{level}() {{")
print('  %0 = ryl.service.req <@Host::@from_host>(#ryl.appid<"rx">) : !B')
print("  %1 = ryl.bundle.unpack from %0 : !B\n}")
