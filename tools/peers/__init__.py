"""The machines that the virtual board meets on its network. They run in a namespace of their own."""
