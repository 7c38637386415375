// One channel of an array of channels, read twice.

!C = !ryl.channel<i8>

vek.module @Top(input %a: !vek.array<!C, 2>, output x: !C, output y: !C) {
  %one = vek.constant 1 : i1
  %x = vek.array_get %a[%one] : !vek.array<!C, 2>, i1
  %y = vek.array_get %a[%one] : !vek.array<!C, 2>, i1
  vek.output %x, %y : !C, !C
}
