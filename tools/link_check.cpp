// SPDX-License-Identifier: GPL-2.0-or-later
// Linked with the whole of one layer's library and the layers below it: a call
// from that layer into a layer above it has no definition here, and the link fails.
int main() { return 0; }
