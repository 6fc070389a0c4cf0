import json

def dumps(value, indent=0, step=1):
    """JSON with objects broken over lines and short lists of scalars kept on one line."""
    pad = ' ' * (indent + step)
    if isinstance(value, dict):
        if not value:
            return '{}'
        # A list of objects always breaks the object; checked first, since laying out a big tree on one line
        # only to measure it is slow.
        if not any(isinstance(v, list) and any(isinstance(x, dict) for x in v) for v in value.values()):
            one = inline(value)
            if len(one) + indent <= 132:
                return one
        items = [pad + json.dumps(k) + ': ' + dumps(v, indent + step, step) for k, v in value.items()]
        return '{\n' + ',\n'.join(items) + '\n' + ' ' * indent + '}'
    if isinstance(value, list):
        if not value:
            return '[]'
        if all(not isinstance(v, (dict, list)) for v in value) or \
           all(isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value):
            one = json.dumps(value, separators=(', ', ': '))
            if len(one) <= 100:
                return one
        items = [pad + dumps(v, indent + step, step) for v in value]
        return '[\n' + ',\n'.join(items) + '\n' + ' ' * indent + ']'
    if isinstance(value, float):
        r = round(value, 3)
        if r == int(r):
            return str(int(r)) if abs(r) < 1e15 else json.dumps(r)
        return json.dumps(r)
    return json.dumps(value)

def write(path, value):
    import pathlib
    p = pathlib.Path(path)
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_text(dumps(value) + '\n')


def inline(value):
    if isinstance(value, dict):
        return '{' + ', '.join(json.dumps(k) + ': ' + inline(v) for k, v in value.items()) + '}'
    if isinstance(value, list):
        return '[' + ', '.join(inline(v) for v in value) + ']'
    return dumps(value)
