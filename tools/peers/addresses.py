"""Where the peers are. The resolver and the domain are those of src/driver/build_settings.cpp."""

GATEWAY, NETMASK = "192.0.2.1", "255.255.255.0"
DHCP_FIRST, DHCP_LAST = "192.0.2.100", "192.0.2.150"
FREE_ADDRESS = "192.0.2.7"  # For a board with a fixed address.
RESOLVER = "203.0.113.53"
DOMAIN, SERVER = "example.com", "198.51.100.80"
PPP_CONCENTRATOR, PPP_CLIENT = "10.64.0.1", "10.64.0.2"
