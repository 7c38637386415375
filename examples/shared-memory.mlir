// A table of 256 words with two clients: one writes it and the other reads it.
//
// Each client asks for a port of the memory by name. The "zov_mem" generator
// builds the registers in Top, with one path for each request that reaches it.

!Update = !vek.struct<address: ui8, data: i32>
!Write = !ryl.bundle<[!ryl.channel<!Update> from "req",
                      !ryl.channel<i0> to "ack"]>
!Read = !ryl.bundle<[!ryl.channel<ui8> from "address",
                     !ryl.channel<i32> to "data"]>

ryl.mem.ram @Table i32 x 256

// `written` is high for one cycle after each write.
vek.module @Writer(input %updates: !ryl.channel<!Update>, output written: i1) {
  %port = ryl.service.req <@Table::@write>(#ryl.appid<"store">) : !Write
  %ack = ryl.bundle.unpack %updates from %port : !Write

  %always = vek.constant true
  %nothing, %written = ryl.unwrap.vr %ack, %always : i0
  vek.output %written : i1
}

vek.module @Reader(input %keys: !ryl.channel<ui8>,
                   output values: !ryl.channel<i32>) {
  %port = ryl.service.req <@Table::@read>(#ryl.appid<"load">) : !Read
  %values = ryl.bundle.unpack %keys from %port : !Read
  vek.output %values : !ryl.channel<i32>
}

vek.module @Top(input %clk: !plim.clock, input %rst: i1,
                input %updates: !ryl.channel<!Update>, output written: i1,
                input %keys: !ryl.channel<ui8>,
                output values: !ryl.channel<i32>) {
  ryl.service.instance #ryl.appid<"table"> svc @Table
      impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()

  %written = vek.instance "writer" of @Writer
      (updates: !ryl.channel<!Update> = %updates) -> (written: i1)
      {ryl.appid = #ryl.appid<"writer">}
  %values = vek.instance "reader" of @Reader
      (keys: !ryl.channel<ui8> = %keys) -> (values: !ryl.channel<i32>)
      {ryl.appid = #ryl.appid<"reader">}
  vek.output %written, %values : i1, !ryl.channel<i32>
}
