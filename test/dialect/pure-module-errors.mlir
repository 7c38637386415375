// RUN: ryl-opt %s --split-input-file --verify-diagnostics --allow-unregistered-dialect

vek.module.extern @Wire(input a: i1, output y: i1)
ryl.pure_module @M {
  // expected-error @+1 {{instances in RYL pure modules can only contain channel ports or ports driven by 'input' ops}}
  %y = vek.instance "u" of @Wire (a: i1 = %y) -> (y: i1)
}

// -----

vek.module.extern @Source(output c: !ryl.channel<i1>, output y: i1)
ryl.pure_module @M {
  %0:2 = vek.instance "good" of @Source () -> (c: !ryl.channel<i1>, y: i1)
  ryl.pure_module.output "y", %0#1 : i1
  // expected-error @+1 {{instances in RYL pure modules can only contain channel ports or drive only 'outputs'}}
  %1:2 = vek.instance "unused" of @Source () -> (c: !ryl.channel<i1>, y: i1)
}

// -----

vek.module.extern @Source(output y: i1)
ryl.pure_module @M {
  // expected-error @+1 {{instances in RYL pure modules can only contain channel ports or drive only 'outputs'}}
  %y = vek.instance "u" of @Source () -> (y: i1)
  ryl.pure_module.output "y", %y : i1
  %c = ryl.wrap.vo %y, %y : i1
}

// -----

ryl.pure_module @M {
  // expected-error @+1 {{'vek.constant' op operation not allowed in RYL pure modules}}
  %0 = vek.constant true
}

// -----

// An operation of no loaded dialect belongs to no dialect at all.
ryl.pure_module @M {
  // expected-error @+1 {{'nodialect.thing' op operation not allowed in RYL pure modules}}
  %0 = "nodialect.thing"() : () -> i1
}

// -----

ryl.pure_module @M {
  // expected-note @+1 {{}}
  %0 = ryl.pure_module.input "a" : i32
  // expected-error @+1 {{port 'a' previously declared as type i32}}
  %1 = ryl.pure_module.input "a" : i8
}

// -----

ryl.pure_module @M {
  // expected-note @+1 {{}}
  ryl.pure_module.output "a", %0 : i32
  // expected-error @+1 {{port 'a' previously declared as type i32}}
  %0 = ryl.pure_module.input "a" : i32
}

// -----

ryl.pure_module @M {
  // expected-note @+1 {{}}
  %0 = ryl.pure_module.input "a" : i32
  // expected-error @+1 {{'ryl.pure_module.output' op port 'a' previously declared}}
  ryl.pure_module.output "a", %0 : i32
}

// -----

// An empty name would print as text that does not read back.
// expected-error @+1 {{'ryl.pure_module' op attribute 'sym_name' failed to satisfy constraint: string attribute that is not empty}}
ryl.pure_module @"" {}
