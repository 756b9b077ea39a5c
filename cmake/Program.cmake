# The calculator window: entry point and form unit on top of the layer.
