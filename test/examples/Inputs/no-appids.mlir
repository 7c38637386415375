// A design without AppIDs, so without a manifest.

vek.module @Top(input %clk: !plim.clock, input %rst: i1,
                input %in: !ryl.channel<i8>, output out: !ryl.channel<i8>) {
  %out = ryl.buffer %clk, %rst, %in : !ryl.channel<i8> -> !ryl.channel<i8>
  vek.output %out : !ryl.channel<i8>
}
