// A channel with two consumers, which no lowering can wire.

!C = !ryl.channel<i8>

vek.module @Top(output a: !C, output b: !C) {
  %idle = ryl.null : !C
  vek.output %idle, %idle : !C, !C
}
