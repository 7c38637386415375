// RUN: ryl-opt %s --split-input-file --ryl-appid-hier=top=Top --verify-diagnostics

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
