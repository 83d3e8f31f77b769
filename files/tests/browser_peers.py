#!/usr/bin/env python3
"""Independent peers of the LAN browser's tests.

udp: a responder that answers every probe with the given answers, from the protocol port (or, with
     --foreign, from another port). Prints "ready PORT" once bound.
tcp: a peer that speaks the length-prefixed frames: it answers each frame with the next status of
     --statuses (the last one repeats), echoing the frame's token; with --accept-token only that
     token is accepted (status 0) and any other refused (2); with --stall it never answers. It logs
     each frame and the end of each connection on standard output; bytes sent after the exchange
     on a kept connection are echoed.
"""
import argparse
import socket
import struct
import sys
import time


def say(text):
    print(text, flush=True)


def udp(args):
    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((args.listen, args.port))
    if args.join:
        membership = struct.pack("4s4s", socket.inet_aton(args.join), socket.inet_aton("0.0.0.0"))
        listener.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    port = listener.getsockname()[1]
    sender = listener
    if args.reply_from or args.foreign:
        sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sender.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        sender.bind((args.reply_from or "127.0.0.1", 0 if args.foreign else port))
    answers = [bytes.fromhex(answer) for answer in args.answer]
    say("ready %d" % port)
    while True:
        probe, source = listener.recvfrom(2048)
        if probe != b"\x37\xe5\x00\x00":
            continue
        say("probe")
        for answer in answers:
            sender.sendto(answer, source)


def read_exactly(connection, size):
    data = b""
    while len(data) < size:
        part = connection.recv(size - len(data))
        if not part:
            return None
        data += part
    return data


def read_frame(connection):
    prefix = read_exactly(connection, 4)
    if prefix is None:
        return None
    message = read_exactly(connection, struct.unpack("<I", prefix)[0])
    if message is None:
        return None
    frame_type, length = struct.unpack("<HH", message[:4])
    payload = message[4:4 + length]
    if frame_type == 0:
        flag, list_length, method, token_length = struct.unpack("<BHHH", payload[:7])
        services = payload[7:7 + list_length]
        pairs = ",".join("%d:%d" % struct.unpack("<HH", services[i:i + 4])
                         for i in range(0, len(services), 4))
        token = payload[7 + list_length:7 + list_length + token_length]
        say("frame 0 flag=%d method=%d services=%s token=%s" % (flag, method, pairs, token.hex()))
    else:
        (token_length,) = struct.unpack("<H", payload[:2])
        token = payload[2:2 + token_length]
        say("frame %d token=%s" % (frame_type, token.hex()))
    return frame_type, token


def answer(connection, frame_type, status, token):
    payload = struct.pack("<BH", status, len(token)) + token
    frame = struct.pack("<HH", frame_type, len(payload)) + payload
    connection.sendall(struct.pack("<I", len(frame)) + frame)


def serve(connection, args):
    statuses = [int(status) for status in args.statuses.split(",")]
    accepted = bytes.fromhex(args.accept_token) if args.accept_token is not None else None
    count = 0
    while True:
        frame = read_frame(connection)
        if frame is None:
            say("closed")
            return
        if args.stall:
            time.sleep(60)
            return
        frame_type, token = frame
        status = statuses[min(count, len(statuses) - 1)]
        if accepted is not None:
            status = 0 if token == accepted else 2
        count += 1
        answer(connection, frame_type, status, token)
        if status == 0:
            break
    while True:
        data = connection.recv(4096)
        if not data:
            say("closed")
            return
        say("data %s" % data.hex())
        connection.sendall(data)


def tcp(args):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    say("ready %d" % listener.getsockname()[1])
    while True:
        connection, _ = listener.accept()
        with connection:
            serve(connection, args)


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="mode", required=True)
    u = sub.add_parser("udp")
    u.add_argument("--listen", default="127.0.0.1")
    u.add_argument("--port", type=int, default=0)
    u.add_argument("--join")
    u.add_argument("--reply-from")
    u.add_argument("--foreign", action="store_true")
    u.add_argument("--answer", action="append", default=[])
    t = sub.add_parser("tcp")
    t.add_argument("--statuses", default="0")
    t.add_argument("--accept-token")
    t.add_argument("--stall", action="store_true")
    args = parser.parse_args()
    (udp if args.mode == "udp" else tcp)(args)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
