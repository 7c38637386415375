// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-bundles

// expected-error @+1 {{PackBundleOp should have been canonicalized away by now}}
vek.module @M(input %unused: !ryl.bundle<[]>) {}
