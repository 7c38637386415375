!In = !ryl.channel<i8, IN>
!Out = !ryl.channel<i8, OUT>

// The constant is there so that every pair has it, and has it first.
vek.module @Buffer(input %clk: !plim.clock, input %rst: i1, output one: i1,
                   input %in: !In, output out: !Out) {
  %one = vek.constant true
  %out = ryl.buffer %clk, %rst, %in : !In -> !Out
  vek.output %one, %out : i1, !Out
}

vek.module @Queue(input %clk: !plim.clock, input %rst: i1,
                  input %in: !In, output out: !Out) {
  %out = ryl.fifo in %in clk %clk rst %rst depth 4 : !In -> !Out
  vek.output %out : !Out
}
