// RUN: %in-scratch
// RUN: ryl-opt %s --ryl-connect-services --ryl-appid-hier=top=Top \
// RUN:   --ryl-build-manifest=top=Top -o out.mlir
// RUN: cmp ryl_system_manifest.json %S/Inputs/manifest.json
// RUN: %python %S/Inputs/check-manifest.py out.mlir
// RUN: FileCheck %s < out.mlir

// A second run gives the same bytes.
// RUN: mkdir again && cd again
// RUN: ryl-opt %s --ryl-connect-services --ryl-appid-hier=top=Top \
// RUN:   --ryl-build-manifest=top=Top -o out.mlir
// RUN: cmp ryl_system_manifest.json ../ryl_system_manifest.json
// RUN: cmp ryl_system_manifest.json.zlib ../ryl_system_manifest.json.zlib
// RUN: cmp out.mlir ../out.mlir

vek.type_scope @types {
  vek.typedecl @Word "word_t" : si16
}

!Word = !ryl.channel<!vek.alias<@types::@Word, si16>, FIFO>
!Send = !ryl.bundle<[!Word from "data"]>
!Read = !ryl.bundle<[!ryl.channel<ui1> from "address", !ryl.channel<i8> to "data"]>
!Packet = !vek.alias<@types::@Packet, !vek.struct<items: !ryl.list<i8>>>
!Window = !ryl.window<"w", !Packet, [<"n", [<"items" countWidth 4>]>, <"", [<"items", 2>]>]>

ryl.service.std.channel @Host
ryl.service.std.mmio @Unmentioned
ryl.mem.ram @RAM i8 x 2

vek.module @Worker() {
  %send = ryl.service.req <@Host::@to_host>(#ryl.appid<"out">) : !Send
  %0 = ryl.null : !Word
  ryl.bundle.unpack %0 from %send : !Send
}

vek.module @Reader() {
  %read = ryl.service.req <@RAM::@read>(#ryl.appid<"load">) : !Read
  %0 = ryl.null : !ryl.channel<ui1>
  %1 = ryl.bundle.unpack %0 from %read : !Read
}

vek.module @Cluster(input %clk: !plim.clock, input %rst: i1) {
  ryl.service.instance #ryl.appid<"ram"> svc @RAM impl as "zov_mem"(%clk, %rst)
      : (!plim.clock, i1) -> ()
  vek.instance "w" of @Worker () {ryl.appid = #ryl.appid<"worker"[1]>}
  vek.instance "r" of @Reader ()
}

// CHECK-LABEL: vek.module @Top(
// CHECK: ryl.manifest.compressed
// CHECK-NEXT: vek.output
vek.module @Top(input %clk: !plim.clock, input %rst: i1) {
  ryl.service.instance #ryl.appid<"host"> svc @Host impl as "cosim"(%clk, %rst)
      : (!plim.clock, i1) -> ()
  vek.instance "c" of @Cluster (clk: !plim.clock = %clk, rst: i1 = %rst)
      {ryl.appid = #ryl.appid<"cluster">}
}

ryl.manifest.sym @Reader name "has no node, so nothing mentions it"
ryl.manifest.sym @Worker name "Worker" version "1.2" {owner = "me"}
ryl.manifest.constants @Top {
  frames = !Window,
  list = [true, "text", unit],
  negative = -1 : i8,
  nested = @types::@Word,
  wide = 18446744073709551616 : i128
}
