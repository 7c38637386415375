// RUN: ryl-opt %s --split-input-file --ryl-appid-hier=top=Top --verify-diagnostics
// RUN: not ryl-opt %s --split-input-file --ryl-appid-hier=top=Top \
// RUN:   --mlir-print-op-on-diagnostic=false 2>&1 | FileCheck %s --check-prefix=ONCE

// A symbol that is no module does not count, and a note tells where the name
// comes from.
// expected-error @+2 {{'builtin.module' op Could not find module 'Top'}}
// expected-note @+1 {{the option 'top' names the top module, and the design has no module}}
module {
  vek.type_scope @Top {}
}

// -----

// Only the top level counts, and a note shows the module that stands deeper.
// expected-error @+2 {{Could not find module 'Top'}}
// expected-note @+1 {{the option 'top' names the top module, and no module of that name stands at the top level of the design}}
module {
  module {
    vek.module @Other() {}
    // expected-note @+1 {{a module 'Top' stands here, below the top level of the design}}
    vek.module @Top() {}
  }
}

// -----

// The note lists the first five modules in the order of the design.
// expected-error @+2 {{Could not find module 'Top'}}
// expected-note-re @+1 {{the option 'top' names the top module; the design has 'Zeta', 'top', 'Alpha', 'Ext', 'Mid' and 2 more{{$}}}}
module {
  vek.module @Zeta() {}
  vek.module @top() {}
  vek.type_scope @Types {}
  vek.module @Alpha() {}
  vek.module.extern @Ext()
  vek.module @Mid() {}
  vek.module @Beta() {}
  vek.module @Last() {}
}

// -----

vek.module.extern @E()
vek.module @Top() {
  // expected-note-re @+1 {{first AppID located here.{{$}}}}
  vek.instance "a" of @E () {ryl.appid = #ryl.appid<"x"[0]>}
  vek.instance "b" of @E () {ryl.appid = #ryl.appid<"x">}
  // expected-error @+1 {{Found multiple identical AppIDs in same module}}
  vek.instance "c" of @E () {ryl.appid = #ryl.appid<"x"[0]>}
}

// -----

vek.module @Leaf() {
  ryl.manifest.service_impl #ryl.appid<"x"> by "x" with {}
}
vek.module @Top() {
  // expected-note @+1 {{first AppID located here. Must insert appid to differentiate one instance branch from the other.}}
  vek.instance "a" of @Leaf ()
  // expected-error @+1 {{Found multiple identical AppIDs in same module}}
  vek.instance "b" of @Leaf ()
}

// -----

vek.module @Top() {
  vek.instance "down" of @Inner ()
}
vek.module @Inner() {
  // expected-error @+1 {{makes module 'Top' contain itself, so its AppID paths never end}}
  vek.instance "up" of @Top () {ryl.appid = #ryl.appid<"up">}
}

// -----

// The hierarchy stands outside every module: a record that it would copy may
// not use a value of the module.
ryl.service.std.channel @Host
vek.module @Top(input %clk: !plim.clock) {
  // expected-error @+1 {{'ryl.manifest.service_impl' op cannot be copied into the AppID hierarchy: it uses a value from outside it}}
  ryl.manifest.service_impl #ryl.appid<"host"> svc @Host by "cosim" with {} {
    // expected-note @+1 {{used here}}
    %0 = plim.from_clock %clk
  }
}

// -----

// However many times the hierarchy reaches the record, it is refused once: the
// verifier above would take a repeat for the same error.
vek.module @Top(input %clk: !plim.clock) {
  vek.instance "a" of @Leaf (clk: !plim.clock = %clk) -> () {ryl.appid = #ryl.appid<"a">}
  vek.instance "b" of @Leaf (clk: !plim.clock = %clk) -> () {ryl.appid = #ryl.appid<"b">}
  vek.instance "c" of @Leaf (clk: !plim.clock = %clk) -> ()
}
ryl.service.std.channel @Host
vek.module @Leaf(input %clk: !plim.clock) {
  // ONCE: .mlir:[[# @LINE + 6]]:3: error: 'ryl.manifest.service_impl' op cannot be copied
  // ONCE-NEXT: ryl.manifest.service_impl
  // ONCE-NEXT: ^
  // ONCE-NEXT: .mlir:[[# @LINE + 5]]:10: note: used here
  // ONCE-NOT: {{[0-9]}}: error: 'ryl.manifest.service_impl' op cannot be copied
  // expected-error @+1 {{'ryl.manifest.service_impl' op cannot be copied into the AppID hierarchy: it uses a value from outside it}}
  ryl.manifest.service_impl #ryl.appid<"host"> svc @Host by "cosim" with {} {
    // expected-note @+1 {{used here}}
    %0 = plim.from_clock %clk
  }
}

// -----

// Nor may a record hold an operation that has its place only inside a module.
// A record beside it that holds nothing of the kind is copied.
vek.module @Top() {
  // ONCE: .mlir:[[# @LINE + 2]]:3: error: 'ryl.manifest.service_impl' op cannot be copied
  // expected-error @+1 {{'ryl.manifest.service_impl' op cannot be copied into the AppID hierarchy: it holds an operation that cannot stand outside a module}}
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    // expected-note @+1 {{in the hierarchy, 'vek.instance' op must be inside a module}}
    vek.instance "u" of @E() -> ()
  }
  ryl.manifest.service_impl #ryl.appid<"plain"> by "gen" with {} {
    %0 = vek.constant true
  }
}
vek.module.extern @E()

// -----

// The same in a module that the hierarchy reaches twice, written before the
// top: one refusal.
vek.module.extern @E()
vek.module @Leaf() {
  vek.instance "e" of @E() -> () {ryl.appid = #ryl.appid<"e">}
  // ONCE: .mlir:[[# @LINE + 6]]:3: error: 'ryl.manifest.service_impl' op cannot be copied
  // ONCE-NEXT: ryl.manifest.service_impl
  // ONCE-NEXT: ^
  // ONCE-NEXT: .mlir:[[# @LINE + 5]]:5: note: in the hierarchy, 'vek.instance' op must be inside a module
  // ONCE-NOT: {{[0-9]}}: error: 'ryl.manifest.service_impl' op cannot be copied
  // expected-error @+1 {{'ryl.manifest.service_impl' op cannot be copied into the AppID hierarchy: it holds an operation that cannot stand outside a module}}
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    // expected-note @+1 {{in the hierarchy, 'vek.instance' op must be inside a module}}
    vek.instance "u" of @E() -> ()
  }
}
vek.module @Top() {
  vek.instance "a" of @Leaf() -> () {ryl.appid = #ryl.appid<"x"[0]>}
  vek.instance "b" of @Leaf() -> () {ryl.appid = #ryl.appid<"x"[1]>}
}

// -----

// A record that may stand only inside another cannot stand alone there.
ryl.service.decl @S { ryl.service.port @p : !ryl.bundle<[]> }
vek.module @Top() {
  ryl.manifest.service_impl #ryl.appid<"server"> by "x" with {} {
    // expected-error @+2 {{'ryl.manifest.impl_conn' op cannot be copied into the AppID hierarchy: it cannot stand there}}
    // expected-note @+1 {{in the hierarchy, 'ryl.manifest.impl_conn' op expects parent op 'ryl.manifest.service_impl'}}
    ryl.manifest.impl_conn [] req <@S::@p>(!ryl.bundle<[]>) {ryl.appid = #ryl.appid<"c">}
  }
}
