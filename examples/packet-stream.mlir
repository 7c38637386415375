// Packets from a network port pass a buffer and a FIFO on their way to the host.
//
// A packet is a header and any number of bytes, so no fixed set of wires holds
// one. The window sends it as one header frame and then frames of up to four
// bytes; the hardware carries the union of the two.

!Packet = !vek.struct<source: i16, length: i16, payload: !ryl.list<i8>>
!Frames = !ryl.window<"Frames", !Packet, [
  <"header", [<"source">, <"length">]>,
  <"body", [<"payload", 4>]>
]>
!Stream = !ryl.channel<!Frames>
!ToHost = !ryl.bundle<[!Stream from "data"]>

ryl.service.std.channel @Host

// `busy` is high in each cycle in which a frame enters the queue.
vek.module @Capture(input %clk: !plim.clock, input %rst: i1,
                    input %packets: !Stream, output busy: i1) {
  // Two stages for the long way across the chip, then room for bursts.
  %near = ryl.buffer %clk, %rst, %packets {name = "crossing", stages = 2 : i64}
      : !Stream -> !Stream
  %queued = ryl.fifo in %near clk %clk rst %rst depth 64 : !Stream -> !Stream

  %host = ryl.service.req <@Host::@to_host>(#ryl.appid<"packets">) : !ToHost
  ryl.bundle.unpack %queued from %host : !ToHost

  %busy, %frame = ryl.snoop.xact %near : !Stream
  vek.output %busy : i1
}

vek.module @Top(input %clk: !plim.clock, input %rst: i1,
                input %rx: !Stream, output busy: i1) {
  ryl.service.instance #ryl.appid<"host"> svc @Host impl as "cosim"(%clk, %rst)
      : (!plim.clock, i1) -> ()
  %busy = vek.instance "capture" of @Capture
      (clk: !plim.clock = %clk, rst: i1 = %rst, packets: !Stream = %rx)
      -> (busy: i1) {ryl.appid = #ryl.appid<"capture">}
  vek.output %busy : i1
}
