"""Runs as the first process of new network and process namespaces, so all the peers end with it.

Arguments: the folder, a socket's descriptor, and the settings in JSON. It sends the tap device through the socket when
all is ready, and ends when the other end is closed.
"""

import fcntl
import json
import os
import socket
import struct
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

from . import addresses
from .concentrator import MRU, Concentrator

TUNSETIFF, IFF_TUN, IFF_TAP, IFF_NO_PI = 0x400454CA, 1, 2, 0x1000
LAN, TUNNEL = "lan", "ppp"
FAULTY_SERVER = ("127.0.0.1", 81)
START_SECONDS = 60

NGINX_CONFIGURATION = """
daemon off; master_process off; user root; pid nginx.pid;
events {{}}
http {{
  client_body_temp_path temp; proxy_temp_path temp; fastcgi_temp_path temp; uwsgi_temp_path temp; scgi_temp_path temp;
  access_log access.log; gzip off; keepalive_timeout {keepalive}; proxy_read_timeout 1h; proxy_buffering off;
  server {{ listen {server}:80; root www; {faulty} }}
}}
"""
FAULTY_LOCATIONS = {"silent_server": "/", "cut_connection": r"~* \.zip$"}

# Debian's own servers, in the place of dnsmasq and nginx: the client must not lean on what ours happen to do.
UDHCPD_CONFIGURATION = """
interface {interface}
start {first}
end {last}
lease_file udhcpd.leases
pidfile udhcpd.pid
option subnet {netmask}
option router {gateway}
option dns {resolver}
"""
UNBOUND_CONFIGURATION = """
server:
  interface: 0.0.0.0
  interface-automatic: yes  # answers from the address that was asked, which the client checks
  access-control: 0.0.0.0/0 allow
  do-ip6: no
  do-daemonize: no
  username: ""
  chroot: ""
  directory: "."
  pidfile: "unbound.pid"
  use-syslog: no
  logfile: ""
  module-config: "iterator"
  local-zone: "{domain}." redirect
  local-data: "{domain}. A {server}"
"""


class FaultyServer(BaseHTTPRequestHandler):
    """Behind nginx: promises a whole file and sends half, or says nothing at all."""

    def do_GET(self):
        if self.server.is_silent:
            threading.Event().wait()
        body = Path("www" + self.path).read_bytes()
        self.send_response(200)
        self.send_header("Content-Length", len(body))
        self.end_headers()
        self.wfile.write(body[: len(body) // 2])


def open_device(name, kind):
    descriptor = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(descriptor, TUNSETIFF, struct.pack("16sH22x", name.encode(), kind | IFF_NO_PI))
    return descriptor


def set_addresses(faults):
    commands = [
        f"address add {addresses.GATEWAY}/{addresses.NETMASK} dev {LAN}",
        f"address add {addresses.PPP_CONCENTRATOR} peer {addresses.PPP_CLIENT} dev {TUNNEL}",
        f"address add {addresses.SERVER} dev lo",
        f"link set {TUNNEL} mtu {MRU}",
        *(f"link set {device} up" for device in ("lo", LAN, TUNNEL)),
    ]
    if "silent_resolver" not in faults:
        commands.append(f"address add {addresses.RESOLVER} dev lo")
    subprocess.run(["ip", "-batch", "-"], input="\n".join(commands), text=True, check=True)


def start_dnsmasq(faults):
    options = ["--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts", "--no-ping", "--leasefile-ro",
               f"--address=/{addresses.DOMAIN}/{addresses.SERVER}"]
    if "silent_dhcp" not in faults:
        options.append(f"--dhcp-range={addresses.DHCP_FIRST},{addresses.DHCP_LAST}")
    subprocess.Popen(["dnsmasq", *options])


def start_udhcpd(faults):
    if "silent_dhcp" in faults:
        return
    Path("udhcpd.leases").touch()
    Path("udhcpd.conf").write_text(UDHCPD_CONFIGURATION.format(
        interface=LAN, first=addresses.DHCP_FIRST, last=addresses.DHCP_LAST, netmask=addresses.NETMASK,
        gateway=addresses.GATEWAY, resolver=addresses.RESOLVER))
    subprocess.Popen(["udhcpd", "-f", "udhcpd.conf"])


def start_unbound():
    Path("unbound.conf").write_text(UNBOUND_CONFIGURATION.format(domain=addresses.DOMAIN, server=addresses.SERVER))
    subprocess.Popen(["unbound", "-d", "-c", "unbound.conf"])


def start_busybox_httpd():
    """It closes the connection after every response, and says so."""
    subprocess.Popen(["busybox", "httpd", "-f", "-p", f"{addresses.SERVER}:80", "-h", "www"])


def start_nginx(faults):
    proxy = "proxy_pass http://{}:{};".format(*FAULTY_SERVER)
    faulty = " ".join(f"location {FAULTY_LOCATIONS[fault]} {{ {proxy} }}" for fault in faults & FAULTY_LOCATIONS.keys())
    # Shorter than the time in which a user reads the offer.
    keepalive = "300ms" if "short_keepalive" in faults else "1h"
    Path("nginx.conf").write_text(NGINX_CONFIGURATION.format(server=addresses.SERVER, faulty=faulty,
                                                             keepalive=keepalive))
    subprocess.Popen(["nginx", "-p", os.getcwd(), "-c", "nginx.conf", "-e", "stderr"])
    server = ThreadingHTTPServer(FAULTY_SERVER, FaultyServer)
    server.is_silent = "silent_server" in faults
    threading.Thread(target=server.serve_forever, daemon=True).start()


def wait_until_listening(port):
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        with socket.socket() as probe:
            if probe.connect_ex((addresses.SERVER, port)) == 0:
                return
        time.sleep(0.02)
    sys.exit(f"nothing listens on port {port}")


def main():
    os.chdir(sys.argv[1])
    os.environ["PATH"] += ":/usr/sbin"
    owner = socket.socket(fileno=int(sys.argv[2]))
    settings = json.loads(sys.argv[3])
    faults = set(settings["faults"])

    tap, tunnel = open_device(LAN, IFF_TAP), open_device(TUNNEL, IFF_TUN)
    set_addresses(faults)
    if settings["peers"] == "debian":
        start_udhcpd(faults)
        start_unbound()
        start_busybox_httpd()
    else:
        start_dnsmasq(faults)
        start_nginx(faults)
    if "silent_concentrator" not in faults:
        concentrator = Concentrator(LAN, tunnel, *settings["login"])
        concentrator.ignores_session = "silent_session" in faults
        concentrator.hangs_up_after = 300 if "hang_up" in faults else None
        threading.Thread(target=concentrator.run, daemon=True).start()
    for port in (53, 80):
        wait_until_listening(port)
    socket.send_fds(owner, [b"ready"], [tap])
    owner.recv(1)


main()
