// RUN: ryl-opt %s --split-input-file --lower-ryl-ports --lower-ryl-to-vek=platform=fpga \
// RUN:   | ryl-opt --split-input-file | FileCheck %s --implicit-check-not=Cosim
// RUN: ryl-opt %s --split-input-file --lower-ryl-ports --lower-ryl-to-vek=platform=cosim \
// RUN:   | ryl-opt --split-input-file | FileCheck %s --check-prefixes=CHECK,COSIM
// RUN: ryl-opt %s --split-input-file --lower-ryl-ports --lower-ryl-to-vek=platform=FPGA \
// RUN:   | not grep -e aggregate_constant -e compressed

// CHECK-LABEL: vek.module @__RYL_Manifest_ROM(
// CHECK-NEXT: vek.aggregate_constant [0] : !vek.unpacked_array<i64, 1>
// CHECK: gald.extract %address from 0 : i29 -> i0
// COSIM: vek.aggregate_constant [] : !vek.array<i8, 0>
vek.module @Top() { ryl.manifest.compressed <""> }

// -----

// Bytes 1 to 7: the word is 0x0007060504030201.
// CHECK-LABEL: vek.module @__RYL_Manifest_ROM(
// CHECK-NEXT: vek.aggregate_constant [7, [[#0x0007060504030201]]] :
vek.module @Top() { ryl.manifest.compressed <"AQIDBAUGBw=="> }

// -----

// Bytes 1 to 7 and 0xFF, which makes the word negative.
// CHECK-LABEL: vek.module @__RYL_Manifest_ROM(
// CHECK-NEXT: vek.aggregate_constant [8, [[#%d,0x0007060504030201 - 0x0100000000000000]]] :
// CHECK: gald.extract %address from 0 : i29 -> i1

// COSIM:      vek.module @Top() {
// COSIM-NEXT:   vek.instance "__manifest" of @__RYLManifest ()
// COSIM:      vek.module.extern @Cosim_Manifest(input compressed_manifest: !vek.array<i8, #vek.param_ref<"COMPRESSED_MANIFEST_SIZE", i32>>)
// COSIM-SAME:   params [#vek.param<"COMPRESSED_MANIFEST_SIZE", i32>] attributes {verilogName = "Cosim_Manifest"}
// COSIM-NEXT: vek.module @__RYLManifest() {
// COSIM-NEXT:   %[[BYTES:.*]] = vek.aggregate_constant [1 : i8, 2 : i8, 3 : i8, 4 : i8, 5 : i8, 6 : i8, 7 : i8, -1 : i8]
// COSIM-NEXT:   %[[WIRE:.*]] = zov.logic
// COSIM-NEXT:   zov.assign %[[WIRE]] = %[[BYTES]]
// COSIM-NEXT:   %[[READ:.*]] = zov.read %[[WIRE]]
// COSIM-NEXT:   vek.instance "__manifest" of @Cosim_Manifest params [#vek.param<"COMPRESSED_MANIFEST_SIZE", i32 = 8 : i32>] (compressed_manifest: !vek.array<i8, 8> = %[[READ]])
vek.module @Top() { ryl.manifest.compressed <"AQIDBAUGB/8="> }

// -----

// Bytes 1 to 17. The declaration that the ROM replaces is the operation in front
// of which the stage module is declared.
// CHECK-LABEL: vek.module @__RYL_Manifest_ROM(input %clk: !plim.clock, input %address: i29, output data: i64) {
// CHECK-NEXT: %[[WORDS:.*]] = vek.aggregate_constant [17, [[#0x0807060504030201]], [[#0x100F0E0D0C0B0A09]], 17]
// CHECK-NEXT: %[[ROM:.*]] = zov.reg : !zov.storage<!vek.unpacked_array<i64, 4>>
// CHECK-NEXT: zov.assign %[[ROM]] = %[[WORDS]]
// CHECK-NEXT: %[[LOW:.*]] = gald.extract %address from 0 : i29 -> i2
// CHECK-NEXT: %[[AT:.*]] = plim.compreg %[[LOW]] clk %clk : i2
// CHECK-NEXT: %[[SLOT:.*]] = zov.index %[[ROM]][%[[AT]]]
// CHECK-NEXT: %[[WORD:.*]] = zov.read %[[SLOT]]
// CHECK-NEXT: %[[DATA:.*]] = plim.compreg %[[WORD]] clk %clk : i64
// CHECK-NEXT: vek.output %[[DATA]]
// CHECK-NEXT: }
// CHECK-NEXT: vek.module.extern @RYL_PipelineStage(
// CHECK-NEXT: vek.module @Top(
vek.module.extern @__RYL_Manifest_ROM(input clk: !plim.clock, input address: i29, output data: i64)
vek.module @Top(input %clk: !plim.clock, input %rst: i1, input %at: i29, input %c: !ryl.channel<i8>) {
  ryl.manifest.compressed <"AQIDBAUGBwgJCgsMDQ4PEBE=">
  %0 = ryl.stage %clk, %rst, %c : !ryl.channel<i8>
  %1 = vek.instance "rom" of @__RYL_Manifest_ROM (clk: !plim.clock = %clk, address: i29 = %at) -> (data: i64)
}
