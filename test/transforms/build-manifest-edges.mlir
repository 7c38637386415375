// RUN: %in-scratch
// RUN: ryl-opt %s --ryl-build-manifest=top=Other -o out.mlir
// RUN: not ls ryl_system_manifest.json

// RUN: ryl-opt %s --ryl-build-manifest=top=Top -o out.mlir 2> warnings
// RUN: %python %S/Inputs/check-manifest.py out.mlir
// RUN: cat warnings ryl_system_manifest.json out.mlir | FileCheck %s

// CHECK: warning: RYL system manifest: unknown type: f32

// The last root counts, and names that are not UTF-8 are repaired.
// CHECK:      "instanceOf": "@Top",
// CHECK-NEXT: "services": [
// CHECK:      "symConstss": [
// CHECK-NEXT:   {
// CHECK-NEXT:     "key�": "value�",
// CHECK-NEXT:     "ratio": {
// CHECK-NEXT:       "type": "f32",
// CHECK-NEXT:       "value": "5.000000e-01 : f32"
// CHECK:      "children": []
// A declaration that only a client record names is listed.
// CHECK:      "serviceDeclarations": [
// CHECK-NEXT:   {
// CHECK-NEXT:     "symbol": "@OnlyClient",
// CHECK-NEXT:     "ports": [
// CHECK:      ],
// CHECK-NEXT: "modules": [
// CHECK:      "symInfo": {},
// CHECK-NEXT: "symInfo": {
// CHECK:      "dialect": "builtin",
// CHECK-NEXT: "id": "f32"{{$}}

// CHECK:      ryl.pure_module @Top {
// CHECK-NEXT:   ryl.pure_module.param
// CHECK-NEXT:   ryl.manifest.compressed
ryl.pure_module @Top {
  ryl.pure_module.param "W" : i32
}

ryl.manifest.hier_root @Top {
  ryl.manifest.hier_node #ryl.appid<"stale"> mod @Top {}
}
ryl.service.decl @OnlyClient { ryl.service.port @p : !ryl.bundle<[]> }
ryl.service.decl @Unnamed {}

ryl.manifest.hier_root @Top {
  ryl.manifest.service_impl #ryl.appid<"s"> by "x" with {} {
    ryl.manifest.impl_conn [] req <@OnlyClient::@p>(!ryl.bundle<[]>)
  }
  ryl.manifest.constants @Top {"key\FF" = "value\FF", ratio = 0.5 : f32}
}
ryl.manifest.sym @Top
ryl.manifest.sym @Top name "again"

// RUN: not ryl-opt %s --ryl-build-manifest=top=Extern 2>&1 \
// RUN:   | FileCheck %s --check-prefix=BODY
// BODY: error: the manifest needs a top module with a body, which 'Extern' is not
vek.module.extern @Extern()
ryl.manifest.hier_root @Extern {}
