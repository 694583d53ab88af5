#!/usr/bin/env python3
"""A stand-in Xfcc server for the tests: GetMyGames and MakeAMove over HTTP or HTTPS on a
loopback port chosen by the system. Each request reads the scenario file afresh, so a test
sets the server's behaviour by rewriting it; every request body is appended to the log, the
password in it replaced by "(hidden)".

MakeAMove is checked as a server checks it, unless the scenario names a "move_result" to
give: the password, the game's id, the turn, the move number, the flags (only "true" and
"false" are booleans here), a draw to accept. Each refusal of the schema can so be had.

usage: mock_server.py SCENARIO.json PORT_FILE LOG_FILE [CERT.pem KEY.pem]
"""
import http.server
import json
import re
import os
import ssl
import sys
import time
from xml.sax.saxutils import escape

SCENARIO, PORT_FILE, LOG_FILE = sys.argv[1:4]
TLS = sys.argv[4:6]

ENVELOPE = ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema"><soap:Body>{}</soap:Body></soap:Envelope>')
NS = 'http://www.bennedik.com/webservices/XfccBasic'
FIELDS = ['id', 'white', 'black', 'event', 'site', 'myTurn', 'hasWhite', 'daysPlayer',
          'hoursPlayer', 'minutesPlayer', 'daysOpponent', 'hoursOpponent', 'minutesOpponent',
          'moves', 'drawOffered', 'result', 'message', 'eventDate', 'timeControl', 'whiteElo',
          'blackElo', 'gameLink', 'noEngines', 'noOpeningBooks', 'noDatabases', 'noTablebases']
FLAGS = ['resign', 'acceptDraw', 'offerDraw', 'claimDraw']


def value(text, name):
    match = re.search('<{0}>(.*?)</{0}>'.format(name), text, re.S)
    return match.group(1) if match else None


def game_xml(game):
    parts = []
    for field in FIELDS:
        if field in game:
            item = game[field]
            if isinstance(item, bool):
                item = 'true' if item else 'false'
            parts.append('<{0}>{1}</{0}>'.format(field, escape(str(item))))
    return '<XfccGame>' + ''.join(parts) + '</XfccGame>'


def fault(text):
    return ENVELOPE.format('<soap:Fault><faultcode>soap:Server</faultcode><faultstring>'
                           + escape(text) + '</faultstring></soap:Fault>')


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def reply(self, status, body):
        data = body.encode('utf-8') if isinstance(body, str) else body
        self.send_response(status)
        self.send_header('Content-Type', 'text/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        length = int(self.headers.get('Content-Length', '0'))
        request = self.rfile.read(length).decode('utf-8')
        logged = re.sub('<password>.*?</password>', '<password>(hidden)</password>', request,
                        flags=re.S)
        with open(LOG_FILE, 'a', encoding='utf-8') as log:
            log.write('SOAPAction: ' + self.headers.get('SOAPAction', '') + '\n' + logged + '\n')
        with open(SCENARIO, encoding='utf-8') as source:
            scenario = json.load(source)
        mode = scenario.get('mode', 'valid')
        if mode == 'stall':
            time.sleep(scenario.get('seconds', 30))
            return
        if mode == 'redirect':
            self.send_response(301)
            self.send_header('Location', scenario['location'])
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if mode == 'raw':
            self.reply(scenario.get('status', 200), scenario['raw'])
            return
        if mode == 'huge':
            filler = '<!--' + 'x' * 1000 + '-->'
            self.reply(200, ENVELOPE.format(filler * scenario.get('kilobytes', 4096)))
            return
        if value(request, 'password') != escape(scenario.get('password', '')):
            if '<GetMyGames' in request:
                self.reply(500, fault('Authentication failed'))
            else:
                self.answer_move('AuthenticationFailed')
            return
        if '<GetMyGames' in request:
            games = ''.join(game_xml(game) for game in scenario.get('games', []))
            self.reply(200, ENVELOPE.format(
                '<GetMyGamesResponse xmlns="{}"><GetMyGamesResult>{}</GetMyGamesResult>'
                '</GetMyGamesResponse>'.format(NS, games)))
        elif '<MakeAMove' in request:
            self.answer_move(scenario.get('move_result') or self.judge_move(request, scenario))
        else:
            self.reply(500, fault('Unknown operation'))

    def judge_move(self, request, scenario):
        for flag in FLAGS:
            if value(request, flag) not in ('true', 'false'):
                return 'ServerError'
        flags = {flag: value(request, flag) == 'true' for flag in FLAGS}
        games = {str(game.get('id')): game for game in scenario.get('games', [])}
        game = games.get(value(request, 'gameId') or '')
        if game is None:
            return 'InvalidGameID'
        if game.get('result', 'Ongoing') != 'Ongoing':
            return 'NotYourGame'
        if scenario.get('on_leave'):
            return 'YouAreOnLeave'
        if scenario.get('lost_on_time'):
            return 'LostOnTime'
        if not game.get('myTurn'):
            return 'NotYourTurn'
        if flags['acceptDraw'] and not game.get('drawOffered'):
            return 'NoDrawWasOffered'
        tokens = re.sub(r'\d+\.(?:\.\.)?', ' ', game.get('moves', '')).split()
        plies = len([token for token in tokens if token[0].isalpha()])
        try:
            number = int(value(request, 'movecount') or '')
        except ValueError:
            return 'InvalidMoveNumber'
        if number != plies // 2 + 1:
            return 'InvalidMoveNumber'
        move = value(request, 'myMove') or ''
        if not move and not (flags['resign'] or flags['acceptDraw'] or flags['claimDraw']):
            return 'InvalidMoveFormat'
        if move and not re.fullmatch(r'(?:[KQRBN]?[a-h]?[1-8]?x?[a-h][1-8](?:=[QRBN])?|O-O(?:-O)?)[+#]?',
                                     move):
            return 'InvalidMoveFormat'
        if move in scenario.get('illegal', []):
            return 'InvalidMove'
        if move in scenario.get('ambiguous', []):
            return 'MoveIsAmbiguous'
        return 'Success'

    def answer_move(self, result):
        self.reply(200, ENVELOPE.format(
            '<MakeAMoveResponse xmlns="{}"><MakeAMoveResult>{}</MakeAMoveResult>'
            '</MakeAMoveResponse>'.format(NS, result)))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that hangs up early (time-outs, size limits) is part of the tests


server = Server(('127.0.0.1', 0), Handler)
if TLS:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(TLS[0], TLS[1])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(PORT_FILE + '.tmp', 'w') as port:
    port.write(str(server.server_address[1]))
os.rename(PORT_FILE + '.tmp', PORT_FILE)
server.serve_forever()
