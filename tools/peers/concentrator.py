"""A PPPoE access concentrator for one client at a time, in user space: IP packets go to and from a tun device."""

import hashlib
import os
import select
import socket
import struct

from .addresses import PPP_CLIENT, PPP_CONCENTRATOR, RESOLVER

DISCOVERY, SESSION, ALL_ETHER_TYPES = 0x8863, 0x8864, 3
VERSION_AND_TYPE = 0x11
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
SERVICE_NAME, AC_NAME, HOST_UNIQ, AC_COOKIE = 0x0101, 0x0102, 0x0103, 0x0104
IP, IPCP, LCP, PAP, CHAP = 0x0021, 0x8021, 0xC021, 0xC023, 0xC223
REQUEST, ACK, NAK, REJECT, TERMINATE_REQUEST, TERMINATE_ACK = 1, 2, 3, 4, 5, 6
CHALLENGE, RESPONSE, SUCCESS, FAILURE = 1, 2, 3, 4
MRU_OPTION, AUTHENTICATION_OPTION, MAGIC_OPTION = 1, 3, 5
ADDRESS_OPTION, PRIMARY_DNS_OPTION = 3, 129
MRU, RESEND_SECONDS = 1492, 1
AUTHENTICATION = {"pap": b"\xc0\x23", "chap": b"\xc2\x23\x05"}
GRANTED = {ADDRESS_OPTION: socket.inet_aton(PPP_CLIENT), PRIMARY_DNS_OPTION: socket.inet_aton(RESOLVER)}


def pack_tags(tags):
    return b"".join(struct.pack(">HH", kind, len(value)) + value for kind, value in tags.items())


def unpack_tags(data):
    tags = {}
    while data:
        kind, length = struct.unpack_from(">HH", data)
        tags[kind], data = data[4 : 4 + length], data[4 + length :]
    return tags


def pack_options(options):
    return b"".join(bytes([kind, len(value) + 2]) + value for kind, value in options.items())


def unpack_options(data):
    options = {}
    while data:
        options[data[0]], data = data[2 : data[1]], data[max(data[1], 2) :]
    return options


def counted(text):
    return bytes([len(text)]) + text


class Concentrator:
    def __init__(self, interface, tunnel, authentication, account, password):
        self.wire = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ALL_ETHER_TYPES))
        self.wire.bind((interface, 0))
        self.mac = self.wire.getsockname()[4]
        self.tunnel = tunnel
        self.authentication, self.account, self.password = authentication, account.encode(), password.encode()
        self.cookie, self.challenge = os.urandom(64), os.urandom(16)
        self.client, self.session = None, 0x1200
        self.unanswered = None  # Our last request, resent until the client answers it.
        self.link_acks = set()
        self.logged_in = False
        self.ignores_session = False
        self.hangs_up_after = None  # Packets to the client, after which a PADT ends the session.

    def run(self):
        while True:
            ready = select.select([self.wire, self.tunnel], [], [], RESEND_SECONDS)[0]
            if self.wire in ready:
                self.on_frame(self.wire.recv(2048))
            if self.tunnel in ready:
                packet = os.read(self.tunnel, 2048)
                if self.logged_in:
                    self.send_ppp(IP, packet)
                    self.count_down()
            if not ready and self.unanswered:
                self.send_control(*self.unanswered)

    def count_down(self):
        if self.hangs_up_after is None:
            return
        self.hangs_up_after -= 1
        if self.hangs_up_after == 0:
            print("concentrator: hung up", flush=True)
            self.send(self.client, DISCOVERY, PADT, self.session, b"")
            self.client, self.unanswered, self.logged_in = None, None, False

    def send(self, client, ether_type, code, session, payload):
        header = struct.pack(">6s6sHBBHH", client, self.mac, ether_type, VERSION_AND_TYPE, code, session, len(payload))
        self.wire.send(header + payload)

    def send_ppp(self, protocol, packet):
        self.send(self.client, SESSION, 0, self.session, struct.pack(">H", protocol) + packet)

    def send_control(self, protocol, code, identifier, data):
        self.send_ppp(protocol, struct.pack(">BBH", code, identifier, len(data) + 4) + data)

    def ask(self, protocol, code, data):
        self.unanswered = (protocol, code, 7, data)
        self.send_control(*self.unanswered)

    def on_frame(self, frame):
        sender, ether_type, _, code, session, length = struct.unpack_from(">6x6sHBBHH", frame.ljust(20, b"\0"))
        payload = frame[20 : 20 + length]
        if ether_type == DISCOVERY:
            self.on_discovery(sender, code, session, unpack_tags(payload))
        elif ether_type == SESSION and (sender, session) == (self.client, self.session) and not self.ignores_session:
            self.on_ppp(int.from_bytes(payload[:2], "big"), payload[2:])

    def on_discovery(self, sender, code, session, tags):
        echoed = {kind: tags[kind] for kind in (SERVICE_NAME, HOST_UNIQ) if kind in tags}
        if code == PADI:
            self.send(sender, DISCOVERY, PADO, 0, pack_tags({AC_NAME: b"peers", AC_COOKIE: self.cookie, **echoed}))
        elif code == PADR and tags.get(AC_COOKIE) == self.cookie:
            self.client, self.session, self.link_acks, self.logged_in = sender, self.session + 1, set(), False
            self.send(sender, DISCOVERY, PADS, self.session, pack_tags(echoed))
            options = {MRU_OPTION: struct.pack(">H", MRU), MAGIC_OPTION: os.urandom(4)}
            if self.authentication:
                options[AUTHENTICATION_OPTION] = AUTHENTICATION[self.authentication]
            self.ask(LCP, REQUEST, pack_options(options))
        elif code == PADT and (sender, session) == (self.client, self.session):
            print("concentrator: the client ended the session", flush=True)
            self.client, self.unanswered, self.logged_in = None, None, False

    def on_ppp(self, protocol, packet):
        if protocol == IP:
            if self.logged_in:
                os.write(self.tunnel, packet)
            return
        code, identifier, length = struct.unpack_from(">BBH", packet)
        data = packet[4:length]
        if protocol == LCP and code in (REQUEST, ACK):
            self.on_link_control(code, identifier, data)
        elif protocol == LCP and code == TERMINATE_REQUEST:
            print("concentrator: the client closed the link", flush=True)
            self.send_control(LCP, TERMINATE_ACK, identifier, data)
            self.logged_in = False
        elif protocol == PAP and code == REQUEST:
            right = data == counted(self.account) + counted(self.password)
            self.finish_login(right, PAP, ACK if right else NAK, identifier)
        elif protocol == CHAP and code == RESPONSE:
            digest = hashlib.md5(bytes([identifier]) + self.password + self.challenge).digest()
            right = data == counted(digest) + self.account
            self.finish_login(right, CHAP, SUCCESS if right else FAILURE, identifier)
        elif protocol == IPCP and code == REQUEST and self.logged_in:
            self.answer_address_request(identifier, unpack_options(data))
        elif protocol == IPCP and code == ACK:
            self.unanswered = None

    def on_link_control(self, code, identifier, data):
        if code in self.link_acks:
            return
        self.link_acks.add(code)
        if code == REQUEST:
            self.send_control(LCP, ACK, identifier, data)
        else:
            self.unanswered = None
        if self.link_acks != {REQUEST, ACK}:
            return
        if self.authentication == "chap":
            self.ask(CHAP, CHALLENGE, counted(self.challenge) + b"peers")
        elif not self.authentication:
            self.open_network()

    def finish_login(self, right, protocol, code, identifier):
        self.unanswered = None
        self.send_control(protocol, code, identifier, b"\0" if protocol == PAP else b"")
        if right:
            self.open_network()

    def open_network(self):
        self.logged_in = True
        self.ask(IPCP, REQUEST, pack_options({ADDRESS_OPTION: socket.inet_aton(PPP_CONCENTRATOR)}))

    def answer_address_request(self, identifier, options):
        """Like many providers, it has no second name server to offer."""
        unknown = {kind: value for kind, value in options.items() if kind not in GRANTED}
        wrong = {kind: value for kind, value in GRANTED.items() if options.get(kind, value) != value}
        code, answer = (REJECT, unknown) if unknown else (NAK, wrong) if wrong else (ACK, options)
        self.send_control(IPCP, code, identifier, pack_options(answer))
