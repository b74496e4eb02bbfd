"""IFR opcodes and expressions, as the UEFI standard encodes them."""

import ast
import struct
from uuid import UUID

FORM, SUBTITLE, TEXT, ONE_OF, CHECKBOX, NUMERIC, PASSWORD, OPTION = 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x08, 0x09
SUPPRESS_IF, ACTION, FORM_SET, REF, NO_SUBMIT_IF, INCONSISTENT_IF = 0x0A, 0x0C, 0x0E, 0x0F, 0x10, 0x11
EQ_ID_VAL, EQ_ID_VAL_LIST, AND, OR, NOT, GRAY_OUT_IF, DATE, TIME = 0x12, 0x14, 0x15, 0x16, 0x17, 0x19, 0x1A, 0x1B
STRING, REFRESH, DISABLE_IF, VARSTORE, VARSTORE_EFI, END = 0x1C, 0x1D, 0x1E, 0x24, 0x26, 0x29
QUESTION_REF, UINT64, TRUE, FALSE, DEFAULT, DEFAULTSTORE, GUID = 0x40, 0x45, 0x46, 0x47, 0x5B, 0x5C, 0x5F
SCOPE = 0x80

COMPARISONS = {ast.Eq: 0x2F, ast.NotEq: 0x30, ast.Gt: 0x31, ast.GtE: 0x32, ast.Lt: 0x33, ast.LtE: 0x34}
ARITHMETIC = {ast.BitAnd: 0x35, ast.BitOr: 0x36, ast.Add: 0x3A, ast.Sub: 0x3B, ast.Mult: 0x3C}

PLATFORM_SETUP_CLASS = UUID("93039971-8545-4B04-B45E-32EB8326040E")
EXTENSION_GUID = UUID("0F0B1735-87A0-4193-B266-538C38AF48CE")
EXTENSION_CLASS, EXTENSION_SUBCLASS = 3, 4


def opcode(code, body=b"", scope=False):
    return bytes([code, len(body) + 2 | (SCOPE if scope else 0)]) + body


def number(value, width):
    return (value % (1 << 8 * width)).to_bytes(width, "little")


def number_type(width):
    return width.bit_length() - 1


def expression(line, text, question_ids):
    """Compiles an expression in Python's notation over the names of questions."""

    def question(node):
        if node.id not in question_ids:
            raise line.error(f"no question is named {node.id}")
        return question_ids[node.id]

    def emit(node):
        match node:
            case ast.Constant(bool(value)):
                return [(TRUE if value else FALSE, b"")]
            case ast.Constant(int(value)):
                return [(UINT64, number(value, 8))]
            case ast.Name():
                return [(QUESTION_REF, number(question(node), 2))]
            case ast.Compare(ast.Name() as name, [ast.Eq()], [ast.Constant(int(value))]) if value <= 0xFFFF:
                return [(EQ_ID_VAL, struct.pack("<HH", question(name), value))]
            case ast.Compare(ast.Name() as name, [ast.In()], [ast.Tuple(items)]):
                values = [line.number(ast.unparse(item)) for item in items]
                return [(EQ_ID_VAL_LIST, struct.pack(f"<HH{len(values)}H", question(name), len(values), *values))]
            case ast.Compare(left, [operator], [right]) if type(operator) in COMPARISONS:
                return emit(left) + emit(right) + [(COMPARISONS[type(operator)], b"")]
            case ast.BinOp(left, operator, right) if type(operator) in ARITHMETIC:
                return emit(left) + emit(right) + [(ARITHMETIC[type(operator)], b"")]
            case ast.UnaryOp(ast.Not(), operand):
                return emit(operand) + [(NOT, b"")]
            case ast.BoolOp(operator, [first, *others]):
                code = AND if isinstance(operator, ast.And) else OR
                return emit(first) + [item for other in others for item in emit(other) + [(code, b"")]]
        raise line.error(f"cannot compile {ast.unparse(node)}")

    try:
        items = emit(ast.parse(text, mode="eval").body)
    except SyntaxError:
        raise line.error(f"{text!r} is not an expression") from None
    if len(items) == 1:
        return opcode(*items[0])
    # An expression of several opcodes is the scope of its first.
    return opcode(*items[0], scope=True) + b"".join(opcode(*item) for item in items[1:]) + opcode(END)
