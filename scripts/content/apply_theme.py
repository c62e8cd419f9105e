#!/usr/bin/env python3
"""Puts the screens' content on the theme (content/data/Theme.json) and the base widget templates.

Colours and font sizes that the theme holds become "@role"; buttons drop the tints they restate;
buttons, labels, panels and bar fills that the base templates can rebuild exactly become copies of
UiButton, UiLabel, UiPanel and UiBar with the few fields that differ as overrides. Only the objects
it changes are rewritten: the rest of every file keeps its text. Run it from the repository root.
"""
import glob
import json
import re
import sys

THEME = json.load(open('content/data/Theme.json'))
COLOUR_ROLES = ['accent', 'panel', 'solidPanel', 'button', 'text', 'textOnAccent', 'cash', 'bonus', 'success', 'danger', 'shade',
                'barTrack']
SIZE_ROLES = ['titleSize', 'dialogTitleSize', 'headlineSize', 'figureSize', 'buttonLabelSize', 'bodySize',
              'menuButtonSize', 'smallSize', 'paragraphSize', 'noteSize', 'captionSize', 'tinySize', 'bonusSize',
              'motivationSize']

# The fields of the widget components as the engine starts them, for comparing a copy of a base
# template with the object it replaces.
DEFAULTS = {
    'RectTransform': {'anchorMin': [0.5, 0.5, 0], 'anchorMax': [0.5, 0.5, 0], 'pivot': [0.5, 0.5, 0],
                      'anchoredPosition': [0, 0, 0], 'sizeDelta': [100, 100, 0]},
    'Image': {'color': [1, 1, 1, 1], 'raycastTarget': True, 'fillAmount': 1, 'fillMethod': 'Horizontal'},
    'Text': {'color': [1, 1, 1, 1], 'raycastTarget': False, 'text': '', 'fontSize': 40, 'alignment': 'MiddleCenter'},
    'Button': {'interactable': True, 'onClick': [], 'pressedTint': [0.75, 0.75, 0.75, 1],
               'disabledTint': [1, 1, 1, 0.4], 'pressedOffset': 4, 'cancelShortcut': False, 'focusable': True,
               'defaultFocus': False},
}


def resolved(value):
    """A field's value with theme roles looked up and colours given their alpha."""
    if isinstance(value, str) and value.startswith('@'):
        value = THEME[value[1:]]
    if isinstance(value, list):
        value = [resolved(v) for v in value]
    return value


def same(a, b, field):
    a, b = resolved(a), resolved(b)
    if field in ('color', 'pressedTint', 'disabledTint'):
        a = a + [1] if len(a) == 3 else a
        b = b + [1] if len(b) == 3 else b
    return json.dumps(a) == json.dumps(b) if not (isinstance(a, (int, float)) and isinstance(b, (int, float))) \
        else float(a) == float(b)


# Base templates, as written in content/templates.
TEMPLATES = {name: json.load(open(f'content/templates/{name}.json')) for name in
             ('UiButton', 'UiLabel', 'UiPanel', 'UiBar')}


def component_fields(component):
    return {k: v for k, v in component.items() if k != 'type'}


def overrides_for(original, base, object_name=None):
    """The fields of `original` that a copy of `base` (a component of the same type) must change."""
    defaults = DEFAULTS[original['type']]
    mine, theirs = component_fields(original), component_fields(base)
    changes = {}
    for field, value in mine.items():
        if not same(value, theirs.get(field, defaults[field]), field):
            changes[field] = value
    for field, value in theirs.items():
        if field not in mine and not same(defaults[field], value, field):
            changes[field] = defaults[field]
    if not changes:
        return None
    head = {'object': object_name} if object_name else {}
    return {**head, 'type': original['type'], **changes}


# ---- reading with the spans of every value, so that only changed objects are rewritten --------

class Node:
    def __init__(self, value, start, end, children=None):
        self.value, self.start, self.end, self.children = value, start, end, children or {}


WHITESPACE = re.compile(r'\s*')


def parse(text, at=0):
    at = WHITESPACE.match(text, at).end()
    if text[at] == '{':
        start, at, items = at, at + 1, {}
        at = WHITESPACE.match(text, at).end()
        if text[at] == '}':
            return Node({}, start, at + 1), at + 1
        while True:
            at = WHITESPACE.match(text, at).end()
            key, at = json.JSONDecoder().raw_decode(text, at)
            at = WHITESPACE.match(text, at).end()
            assert text[at] == ':'
            node, at = parse(text, at + 1)
            items[key] = node
            at = WHITESPACE.match(text, at).end()
            if text[at] == '}':
                return Node({k: n.value for k, n in items.items()}, start, at + 1, items), at + 1
            assert text[at] == ','
            at += 1
    if text[at] == '[':
        start, at, items = at, at + 1, []
        at = WHITESPACE.match(text, at).end()
        if text[at] == ']':
            return Node([], start, at + 1, []), at + 1
        while True:
            node, at = parse(text, at)
            items.append(node)
            at = WHITESPACE.match(text, at).end()
            if text[at] == ']':
                return Node([n.value for n in items], start, at + 1, items), at + 1
            assert text[at] == ','
            at += 1
    value, end = json.JSONDecoder().raw_decode(text, at)
    return Node(value, at, end), end


def dumps(value):
    return json.dumps(value, ensure_ascii=False)


# ---- choosing what to change ------------------------------------------------------------------

def is_ui_object(obj, component_types):
    allowed_keys = {'name', 'layer', 'active', 'components', 'children'}
    if not isinstance(obj, dict) or not set(obj) <= allowed_keys or obj.get('layer') != 'UI' or 'name' not in obj:
        return False
    components = obj.get('components', [])
    if [c.get('type') for c in components[:len(component_types)]] != component_types:
        return False
    return all('enabled' not in c for c in components)


def as_button(obj):
    if not is_ui_object(obj, ['RectTransform', 'Image', 'Button']):
        return None
    children = obj.get('children', [])
    if len(children) != 1 or children[0].get('name') != 'Label' or 'children' in children[0]:
        return None
    label = children[0]
    if not is_ui_object(label, ['RectTransform', 'Text']) or len(label['components']) != 2 or 'active' in label:
        return None
    base = TEMPLATES['UiButton']
    changes = [overrides_for(mine, theirs) for mine, theirs in zip(obj['components'][:3], base['components'])]
    base_label = base['children'][0]
    changes += [overrides_for(mine, theirs, 'Label') for mine, theirs in zip(label['components'],
                                                                              base_label['components'])]
    return 'UiButton', [c for c in changes if c], obj['components'][3:], False


def as_simple(obj, template, types):
    if not is_ui_object(obj, types) or len(obj['components']) != len(types):
        return None
    base = TEMPLATES[template]
    changes = [overrides_for(mine, theirs) for mine, theirs in zip(obj['components'], base['components'])]
    return template, [c for c in changes if c], [], True


def conversion(obj):
    if not isinstance(obj, dict):
        return None
    found = as_button(obj)
    if found:
        return found
    if is_ui_object(obj, ['RectTransform', 'Text']) and 'children' not in obj:
        return as_simple(obj, 'UiLabel', ['RectTransform', 'Text'])
    if is_ui_object(obj, ['RectTransform', 'Image']) and len(obj['components']) == 2:
        image = obj['components'][1]
        if obj['name'].endswith('Fill') and 'children' not in obj and image.get('raycastTarget') is False:
            return as_simple(obj, 'UiBar', ['RectTransform', 'Image'])
        if image.get('color') in ('@panel', '@solidPanel'):
            return as_simple(obj, 'UiPanel', ['RectTransform', 'Image'])
    return None


# ---- the changes of single fields -------------------------------------------------------------

def role_of(value, roles):
    for role in roles:
        if same(value, THEME[role], 'fontSize' if roles is SIZE_ROLES else 'color'):
            return '@' + role
    return None


def themed_component(component, path):
    """The component with theme roles in place of the values the theme holds."""
    if '/Art/' in path:
        return component  # the advert's picture is drawn in its own colours
    changed = dict(component)
    kind = component.get('type')
    if kind in ('Image', 'Text') and isinstance(component.get('color'), list):
        # The dark blue is a panel under a picture and the writing on the accent colour.
        other_kind = 'textOnAccent' if kind == 'Image' else 'solidPanel'
        role = role_of(component['color'], [r for r in COLOUR_ROLES if r != other_kind])
        if role:
            changed['color'] = role
    if kind == 'Text' and isinstance(component.get('fontSize'), (int, float)):
        role = role_of(component['fontSize'], SIZE_ROLES)
        if role:
            changed['fontSize'] = role
    if kind == 'Button':
        for field in ('pressedTint', 'disabledTint'):
            if field in changed and same(changed[field], DEFAULTS['Button'][field], field):
                del changed[field]
    if kind == 'RectTransform' and path.endswith('/Stripe') and component.get('sizeDelta') == [0, 6, 0]:
        changed['sizeDelta'] = [0, '@stripeThickness', 0]
    return changed


def indent_of(text, offset):
    line_start = text.rfind('\n', 0, offset) + 1
    before = text[line_start:offset]
    return len(before) - len(before.lstrip(' '))


class Rewriter:
    def __init__(self, text):
        self.text = text
        self.edits = []  # (start, end, replacement)

    def object(self, node, parent_path):
        obj = node.value
        if not isinstance(obj, dict):
            return
        path = (parent_path + '/' if parent_path else '') + str(obj.get('name', obj.get('template', '?')))
        components = node.children.get('components')
        themed = []
        if components is not None and isinstance(components.value, list):
            themed = [themed_component(c.value, path) for c in components.children]
        obj = dict(obj)
        if components is not None:
            obj['components'] = themed
            obj['children'] = [self.themed_tree(child.value, path) for child in node.children['children'].children] \
                if 'children' in node.children else None
            if obj['children'] is None:
                del obj['children']
        found = conversion(obj)
        if found and found[3] and 'children' in node.children and '\n' not in self.text[node.start:node.end]:
            found = None  # a one-line object with children stays as it is written
        if found:
            self.replace_object(node, obj, found)
            if found[0] != 'UiButton':
                self.walk_children(node, path)
            return
        for component_node, component in zip(components.children if components else [], themed):
            if component != component_node.value:
                self.replace_component(component_node, component)
        self.walk_children(node, path)

    def themed_tree(self, obj, parent_path):
        path = parent_path + '/' + str(obj.get('name', '?'))
        obj = dict(obj)
        if 'components' in obj:
            obj['components'] = [themed_component(c, path) for c in obj['components']]
        if 'children' in obj:
            obj['children'] = [self.themed_tree(c, path) for c in obj['children']]
        return obj

    def walk_children(self, node, path):
        children = node.children.get('children')
        if children is not None:
            for child in children.children:
                self.object(child, path)

    def replace_component(self, node, component):
        self.edits.append((node.start, node.end, dumps(component)))

    def replace_object(self, node, obj, found):
        template, overrides, extra_components, keep_children = found
        one_line = '\n' not in self.text[node.start:node.end]
        head = {'name': obj['name'], 'template': template}
        if 'active' in obj:
            head['active'] = obj['active']
        parts = [f'{dumps(k)}: {dumps(v)}' for k, v in head.items()]
        if one_line:
            items = parts + ([f'"overrides": [{", ".join(dumps(o) for o in overrides)}]'] if overrides else [])
            if extra_components:
                items.append(f'"components": [{", ".join(dumps(c) for c in extra_components)}]')
            if keep_children and 'children' in node.children:
                items.append('"children": ' + self.text[node.children['children'].start:node.children['children'].end])
            self.edits.append((node.start, node.end, '{' + ', '.join(items) + '}'))
            return
        pad = ' ' * indent_of(self.text, node.start)
        lines = [f'{pad}  {p}' for p in parts]
        if overrides:
            lines.append(f'{pad}  "overrides": [\n' + ',\n'.join(f'{pad}    {dumps(o)}' for o in overrides) +
                         f'\n{pad}  ]')
        if extra_components:
            lines.append(f'{pad}  "components": [\n' + ',\n'.join(f'{pad}    {dumps(c)}' for c in extra_components) +
                         f'\n{pad}  ]')
        replacement = '{\n' + ',\n'.join(lines)
        if keep_children and 'children' in node.children:
            children = node.children['children']
            replacement += ',\n' + f'{pad}  "children": '
            self.edits.append((node.start, children.start, replacement))
            self.edits.append((children.end, node.end, '\n' + pad + '}'))
            return
        self.edits.append((node.start, node.end, replacement + '\n' + pad + '}'))

    def result(self):
        text = self.text
        for start, end, replacement in sorted(self.edits, reverse=True):
            text = text[:start] + replacement + text[end:]
        return text


def convert(file):
    text = open(file, encoding='utf-8').read()
    root, _ = parse(text)
    rewriter = Rewriter(text)
    if 'objects' in root.children:
        for node in root.children['objects'].children:
            rewriter.object(node, '')
    else:
        rewriter.object(root, '')
    converted = rewriter.result()
    assert json.loads(converted) is not None
    if converted != text:
        open(file, 'w', encoding='utf-8').write(converted)
        print('themed', file)


def main():
    skip = {f'content/templates/{name}.json' for name in TEMPLATES}
    files = sorted(glob.glob('content/templates/*.json') + glob.glob('content/scenes/*.json'))
    for file in files:
        if file not in skip:
            convert(file)


if __name__ == '__main__':
    sys.exit(main())
